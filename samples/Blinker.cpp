#include "Blinker.h"

#include "Log.h"
#include "Spinner.h"

namespace ec {

void Blinker::Start() {
    StartCoroutine(Blink(interval));
}

// The interval is a parameter: routines copy their parameters, never rely on captures.
Routine Blinker::Blink(float seconds) {
    for (int switches = 1;; ++switches) {
        co_await WaitForSeconds(seconds);
        if (target)
            target->SetActive(!target->ActiveSelf());
        if (Spinner* spinner = gameObject().GetComponent<Spinner>())
            spinner->Reverse();
        Log::Infof("Blinker: switch {}", switches);
    }
}

} // namespace ec
