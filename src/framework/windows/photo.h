// `showphoto`: shows the picture behind a path, and lets the user choose another.
#pragma once

#include "framework/form/formset.h"

namespace ui {

class PictureFrame;

class PhotoWindow : public FormSet {
public:
    explicit PhotoWindow(const Opening& opening);

private:
    void choose();

    PictureFrame& m_frame;
    Box& m_path;
};

} // namespace ui
