/*
 * Switches the process's C and C++ locales to a German one while an instance lives, then puts both
 * back. The constructor tries the installed names first. If none works, it compiles de_DE into a
 * temporary folder with localedef, points LOCPATH there and tries again. Active tells whether any
 * attempt took.
 */
#pragma once

#include "DXFTestFiles.h"

#include "support/ProcessStateScope.h"

#include <clocale>
#include <cstdlib>
#include <locale>
#include <optional>
#include <string>

namespace zor::test {

// While it lives, the process's locale is a German one (',' as the decimal
// mark): the system's, or one made for the test with the locale compiler.
class GermanLocale {
public:
    GermanLocale() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
            if (Use(name))
                return;
        if (std::system(("localedef -i de_DE -f UTF-8 " + folder_.File("de_DE.UTF-8") + " >/dev/null 2>&1").c_str()) ==
            0) {
            locpath_.emplace("LOCPATH", folder_.File(""));
            if (Use("de_DE.UTF-8"))
                return;
            locpath_.reset();
        }
    }
    ~GermanLocale() {
        // Nothing was switched, so nothing is restored.
        if (!name_)
            return;
        // The C++ global goes back first: setting it can itself change the C locale, so the saved
        // C name is applied last.
        std::locale::global(previous_);
        std::setlocale(LC_ALL, previousC_.c_str());
    }
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

    bool Active() const { return name_.has_value(); }

private:
    bool Use(const char* name) {
        if (!std::setlocale(LC_ALL, name)) {
            std::setlocale(LC_ALL, previousC_.c_str());
            return false;
        }
        // global returns the locale it replaces; that is what the destructor restores.
        previous_ = std::locale::global(std::locale(name));
        name_ = name;
        return true;
    }

    TempFolder folder_;
    std::optional<EnvironmentScope> locpath_;
    std::string previousC_ = std::setlocale(LC_ALL, nullptr);
    std::locale previous_;
    std::optional<std::string> name_;
};

} // namespace zor::test
