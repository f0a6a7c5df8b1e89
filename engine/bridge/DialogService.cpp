/*
 * Maps each DialogResult to its fixed name; a value outside the enum falls through to "Neutral".
 */
#include "engine/bridge/DialogService.h"

namespace eng {

const char* DialogResultName(DialogResult result) {
    switch (result) {
        case DialogResult::Positive:
            return "Positive";
        case DialogResult::Negative:
            return "Negative";
        case DialogResult::Neutral:
            return "Neutral";
    }
    return "Neutral";
}

}  // namespace eng
