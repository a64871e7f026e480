#pragma once
// Host error services that keep what every display was given when it was
// shown, for script players and tests. What the context has recorded and
// which roles can be made are set beforehand.
#include <vector>

#include "editor/IErrorServices.h"

class CRecordingErrorServices : public IErrorServices {
public:
    struct Shown {
        std::vector<CHostError> items;  // added one by one
        LONG style = 0;
        CRecordedErrors recorded;  // handed over as they are
    };

    CRecordedErrors toRecord;  // what every context hands out
    bool contextAvailable = true;
    bool listAvailable = true;
    bool collectionInSecondGetter = false;  // the first getter then yields none
    int contextsCleared = 0;
    std::vector<Shown> shown;

    std::unique_ptr<IErrorContext> CreateContext() override;
    std::unique_ptr<IErrorDisplay> CreateDisplay() override;
    std::unique_ptr<IErrorList> CreateList() override;
    std::unique_ptr<IErrorItem> CreateItem() override;
};
