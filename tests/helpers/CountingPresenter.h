#pragma once
// The message presenter of the helper programs: every box the program would
// show is written to stderr and counted, and answered with its default.
#include "core/ui/MsgBox.h"

#include <cstdio>

class CountingPresenter : public msg::Presenter {
public:
    int boxes = 0;
    int showBox(const msg::BoxRequest& req) override
    {
        ++boxes;
        std::fprintf(stderr, "box: %s\n", req.text.toUtf8().constData());
        return msg::defaultAnswer(req.style);
    }
    void showFloat(const msg::FloatRequest&) override {}
    std::optional<QString> prompt(const msg::PromptRequest&) override { return std::nullopt; }
};
