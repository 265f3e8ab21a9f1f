// What the files of this folder offer one another. The windows are modal and take their opener's edit mode.
#pragma once

#include "contract/contract.h"
#include "framework/form/formset.h"

namespace contract {

void registerEntry();
void registerDealWindow();
void registerLinesInquiry();
void registerFinders();
void registerPrints();
/// Makes the fields that the windows of a work line show known by their captions before any of them opens.
void nameLineWindowFields();

/// `attentionc`: the nine further contacts.
void showContacts(ui::FormSet& opener, db::Buffer& header);
/// `cont1ip`: the payment schedule.
void showInstalments(ui::FormSet& opener, Contract& contract);

/// The current line's detail (`cont2`), sub-lines (`cont1i`) and attachments (`catfform`).
void showDetail(ui::FormSet& opener, db::Buffer& lines);
void showSubLines(ui::FormSet& opener, Contract& contract);
void showAttachments(ui::FormSet& opener, db::Buffer& lines);

} // namespace contract
