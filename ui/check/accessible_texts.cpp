#include "accessible_texts.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>

namespace {

constexpr const char* kExposedProperty = "ampsupplyExposedText";

// A label read by its caption, its text being its value and description.
class AccessibleText : public QAccessibleWidget {
public:
    explicit AccessibleText(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        const auto* label = static_cast<const QLabel*>(widget());
        switch (kind) {
        case QAccessible::Name:
            return label->accessibleName();
        case QAccessible::Value:
        case QAccessible::Description:
            return label->text();
        default:
            return QAccessibleWidget::text(kind);
        }
    }
};

// A list read by its caption; the row chosen is its value. Qt's own list
// gives its chosen row as its name on Linux.
class AccessibleList : public QAccessibleWidget {
public:
    explicit AccessibleList(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
        case QAccessible::Name:
            return List()->accessibleName();
        case QAccessible::Value:
            return List()->currentText();
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    // The rows, as Qt's own list has them.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(List()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == List()->view() ? 0 : -1;
    }

    QStringList actionNames() const override { return {showMenuAction()}; }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction())
            static_cast<QComboBox*>(widget())->showPopup();
    }

private:
    const QComboBox* List() const { return static_cast<const QComboBox*>(widget()); }
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (!object || !object->property(kExposedProperty).toBool())
        return nullptr;
    if (auto* label = qobject_cast<QLabel*>(object))
        return new AccessibleText(label);
    if (auto* list = qobject_cast<QComboBox*>(object))
        return new AccessibleList(list);
    return nullptr;
}

void Mark(QWidget& widget) {
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
    widget.setProperty(kExposedProperty, true);
    // An interface made before the mark (a reader listening while the window
    // was built) is made again.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget);
    if (made && !dynamic_cast<AccessibleText*>(made) && !dynamic_cast<AccessibleList*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

void ExposeText(QLabel& label, const QString& caption) {
    label.setAccessibleName(caption);
    Mark(label);
}

void ShowText(QLabel& label, const QString& text) {
    if (label.text() == text)
        return;
    label.setText(text);
    QAccessibleEvent event(&label, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void AnnounceText(QLabel& label) {
    QAccessibleEvent event(&label, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

void NameList(QComboBox& list, const QString& caption) {
    list.setAccessibleName(caption);
    Mark(list);
}

void Describe(QWidget& control, const QString& description) {
    if (control.accessibleDescription() != description)
        control.setAccessibleDescription(description);
}
