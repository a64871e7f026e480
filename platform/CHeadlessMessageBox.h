#pragma once
// The message box of programs without a display: it writes the message to
// standard error, keeps it, and answers as if the first button was pressed.
#include <mutex>
#include <string>
#include <vector>

#include "platform/IMessageBox.h"

class CHeadlessMessageBox : public IMessageBox {
public:
    struct Shown {
        std::u16string text;
        std::u16string caption;
        UINT type;
    };

    // quiet: keep the messages without writing them.
    explicit CHeadlessMessageBox(bool quiet = false) : m_quiet(quiet) {}

    int ShowMessage(const std::u16string& text, const std::u16string& caption, UINT type) override;

    std::vector<Shown> GetShown() const;
    void Clear();

    // The box used while no other is installed.
    static CHeadlessMessageBox& Default();

private:
    bool m_quiet;
    mutable std::mutex m_mutex;
    std::vector<Shown> m_shown;
};
