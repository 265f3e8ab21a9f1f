// `getpass`: asks for the user's code and password. It answers with the code, or nothing when the user gives up.
#pragma once

#include "framework/form/formset.h"

namespace shell {

class LoginScreen : public ui::FormSet {
public:
    explicit LoginScreen(const ui::Opening& opening);

private:
    void tryLogin();

    ui::Box& m_code;
    ui::Box& m_password;
};

} // namespace shell
