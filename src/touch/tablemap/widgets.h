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
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TableMapHost& m_host;
    int m_key;
};

} // namespace touch
