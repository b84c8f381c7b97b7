#pragma once
// The message presenter of a benchmark: answers every box with its default
// button and counts them, so a benchmark never waits for a user and reports
// the boxes a run showed.
#include "core/ui/MsgBox.h"

#include <optional>

class QuietPresenter : public msg::Presenter {
public:
    int showBox(const msg::BoxRequest& req) override
    {
        ++boxes;
        return msg::defaultAnswer(req.style);
    }
    void showFloat(const msg::FloatRequest&) override {}
    std::optional<QString> prompt(const msg::PromptRequest&) override { return std::nullopt; }
    int boxes = 0;
};
