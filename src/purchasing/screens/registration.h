/*
 * Declares five functions that take no arguments and return nothing to check.
 */
#pragma once

namespace purchasing {

void registerPurchaseEntry();
void registerPaymentEntry();
void registerFinders();
void registerPrints();
void registerDeliveryWindows();

} // namespace purchasing
