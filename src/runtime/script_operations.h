// The runtime's operations as scripts call them. docs/scripting.md lists them for the site.
#pragma once

#include "platform/db/row.h"
#include "platform/script/engine.h"

namespace rt {

class Workspace;

/// `workspace` must outlive the engine.
void defineOperations(script::Engine& engine, Workspace& workspace);

/// Rows of one shape as an array of objects, each with its row's fields by name and its identity as `recno`.
QVariantList scriptRows(const db::Rows& rows);

} // namespace rt
