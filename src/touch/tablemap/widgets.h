// The table-map button as a widget: it draws its table's state and runs the chosen command when touched.
#pragma once

#include "touch/tablemap/table_button.h"

#include <QFrame>

namespace touch {

class tablebtn : public QFrame {
public:
    /// The button `Tablebtn` + key of the map.
    tablebtn(TableMapHost& host, int key, QWidget* parent = nullptr);
    int key() const { return m_key; }
    /// Places and repaints itself from its state; hidden when the map no longer has it.
    void refreshFace();

protected:
    virtual void touched() { touchTable(m_host, m_key); }
    /// A touch on the container's rim; the table-map button's `execbtn` covers the whole table.
    virtual void touchedFrame() { touched(); }
    /// Where `execbtn` takes the touch: all but a thin rim of the container.
    QRect execbtnRect() const { return rect().adjusted(4, 4, -4, -4); }
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    TableMapHost& m_host;
    int m_key;
};

/// The simple table button, over the per-area table file; its key is the table's slot in its area's row.
class zqtablebtn : public tablebtn {
public:
    zqtablebtn(TableMapHost& host, int slot, QWidget* parent = nullptr) : tablebtn(host, slot, parent) {}

protected:
    void touched() override { touchSimpleTable(m_host, m_key); }
    void touchedFrame() override { touchSimpleTableFrame(m_host, m_key); }
};

} // namespace touch
