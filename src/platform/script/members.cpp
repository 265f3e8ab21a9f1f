/*
 * Reaches a QObject by names in any letter case, through Qt's meta-object system. Reading tries
 * the properties first and then the objects below; writing touches properties only. The lookups
 * give back the object's own spelling, because Qt's property calls are case-sensitive. A read that
 * finds nothing yields an empty optional, while a write or a call that cannot be done throws
 * Error.
 */
#include "platform/script/members.h"

#include "platform/core/error.h"

#include <QMetaMethod>
#include <QMetaProperty>

namespace script {
namespace {

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

/// As the object spells it; empty when it has no such property.
QByteArray propertyName(const QObject& object, const QString& name) {
    const QMetaObject* type = object.metaObject();
    // Inherited properties have the lower indices, so counting down lets a derived class's
    // property win over a base's of the same name.
    for (int index = type->propertyCount() - 1; index >= 0; --index)
        if (sameName(type->property(index).name(), name))
            return type->property(index).name();
    for (const QByteArray& dynamic : object.dynamicPropertyNames())
        if (sameName(dynamic, name))
            return dynamic;
    return {};
}

QObject* descendant(const QObject& object, const QString& name) {
    QObjectList queue = object.children();
    // Breadth first: children join the end of the queue, so a child is met before any grandchild
    // of the same name. The list grows during the loop, hence the index instead of iterators.
    for (qsizetype index = 0; index < queue.size(); ++index) {
        QObject* candidate = queue[index];
        if (sameName(candidate->objectName(), name))
            return candidate;
        queue += candidate->children();
    }
    return nullptr;
}

std::vector<QMetaMethod> methodsNamed(const QObject& object, const QString& name) {
    std::vector<QMetaMethod> methods;
    const QMetaObject* type = object.metaObject();
    // QObject's own methods are left out: no script may delete an object.
    for (int index = type->methodCount() - 1; index >= QObject::staticMetaObject.methodCount(); --index) {
        const QMetaMethod method = type->method(index);
        if (method.access() == QMetaMethod::Public && method.methodType() != QMetaMethod::Signal &&
            sameName(method.name(), name))
            methods.push_back(method);
    }
    return methods;
}

bool isVariant(QMetaType type) {
    return type == QMetaType::fromType<QVariant>();
}

std::optional<QVariant> invoke(QObject& object, const QMetaMethod& method, QVariantList arguments) {
    if (method.parameterCount() != arguments.size())
        return std::nullopt;
    const QMetaType resultType = method.returnMetaType();
    const bool plainResult = !isVariant(resultType) && resultType.id() != QMetaType::Void;
    // metacall writes the result through a raw pointer, so a value of the exact return type must
    // exist beforehand. A method that returns QVariant writes into `result` itself; a void one
    // gets a null place.
    QVariant result = plainResult ? QVariant(resultType) : QVariant();
    std::vector<void*> places{isVariant(resultType) ? &result : plainResult ? result.data() : nullptr};
    for (int index = 0; index < arguments.size(); ++index) {
        const QMetaType type = method.parameterMetaType(index);
        QVariant& argument = arguments[index];
        // Converts this function's own copy of the list, so a failure leaves the caller's
        // arguments intact for the next overload.
        if (!isVariant(type) && !argument.convert(type))
            return std::nullopt;
        places.push_back(isVariant(type) ? &argument : argument.data());
    }
    QMetaObject::metacall(&object, QMetaObject::InvokeMetaMethod, method.methodIndex(), places.data());
    return result;
}

} // namespace

std::optional<QVariant> member(const QObject& object, const QString& name) {
    if (const QByteArray property = propertyName(object, name); !property.isEmpty())
        return object.property(property);
    // An empty name would match any object that has no objectName.
    if (QObject* below = name.isEmpty() ? nullptr : descendant(object, name))
        return QVariant::fromValue(below);
    return std::nullopt;
}

std::optional<QVariant> memberAt(const QObject& object, const QString& path) {
    // For cmdmenu1.savebtn.enabled this finds cmdmenu1, then recurses on it with savebtn.enabled;
    // a member on the way that is no QObject ends the search with nothing.
    const std::optional<QVariant> first = member(object, path.section('.', 0, 0).trimmed());
    if (!first || !path.contains('.'))
        return first;
    const QObject* owner = first->value<QObject*>();
    return owner ? memberAt(*owner, path.section('.', 1)) : std::nullopt;
}

void setMember(QObject& object, const QString& name, const QVariant& value) {
    const QByteArray property = propertyName(object, name);
    if (property.isEmpty())
        throw Error(QString("%1 沒有屬性 %2").arg(object.objectName(), name));
    // setProperty returns false for a dynamic property even when it sets it, so false means
    // failure only for a declared one.
    const bool declared = object.metaObject()->indexOfProperty(property) >= 0;
    if (!object.setProperty(property, value) && declared)
        throw Error(QString("%1 的屬性 %2 不能設為 %3").arg(object.objectName(), name, value.toString()));
}

bool hasMethod(const QObject& object, const QString& name) {
    return !methodsNamed(object, name).empty();
}

QVariant callMethod(QObject& object, const QString& name, const QVariantList& arguments) {
    for (const QMetaMethod& method : methodsNamed(object, name))
        if (const auto result = invoke(object, method, arguments))
            return *result;
    throw Error(QString("%1.%2 的參數不符").arg(object.objectName(), name));
}

} // namespace script
