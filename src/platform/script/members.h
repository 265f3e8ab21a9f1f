// The members of a QObject by name in any letter case, as scripts see them: its properties, its public slots and
// invokables, and the objects below it.
#pragma once

#include <QVariant>

#include <optional>

namespace script {

/// A property, or else the nearest descendant of that name.
std::optional<QVariant> member(const QObject& object, const QString& name);
/// The member at the end of a path of names: "cmdmenu1.savebtn.enabled".
std::optional<QVariant> memberAt(const QObject& object, const QString& path);
/// Throws Error when there is no such property, it is read-only or the value does not suit it.
void setMember(QObject& object, const QString& name, const QVariant& value);

bool hasMethod(const QObject& object, const QString& name);
/// Throws Error when no method of that name takes these arguments.
QVariant callMethod(QObject& object, const QString& name, const QVariantList& arguments);

} // namespace script
