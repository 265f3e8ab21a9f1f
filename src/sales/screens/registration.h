/*
 * Declares the functions that register the windows of sales by name.
 */
#pragma once

namespace sales {

void registerSaleEntry();
void registerReceiptEntry();
void registerGoodsWindows();
void registerFinders();
void registerPrints();

} // namespace sales
