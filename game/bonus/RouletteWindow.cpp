/*
 * Connects the buttons to the wheel and watches the wheel for the end of a spin. Start adds the
 * listeners and closes the window; from then on Update compares isSpinning with its value in the
 * frame before and opens the prize window when it has just become false. The window keeps no
 * record of the prize, so TakeReward leaves the choice to the wheel.
 */
#include "bonus/RouletteWindow.h"

#include "bonus/BonusPanels.h"
#include "ui/UIManager.h"

namespace ec {

namespace {
void SetShown(const Ref<Button>& button, bool value) {
    if (button)
        button->gameObject().SetActive(value);
}

// Adds a listener that calls the operation on the window while it exists.
void Listen(const Ref<Button>& button, Ref<RouletteWindow> self, void (RouletteWindow::*operation)()) {
    if (Button* b = button.Get())
        b->onClick.AddListener([self, operation] {
            if (RouletteWindow* window = self.Get())
                (window->*operation)();
        });
}
} // namespace

void RouletteWindow::Start() {
    Ref<RouletteWindow> self = this;
    Listen(closeButton, self, &RouletteWindow::Close);
    if (GeneratedUI* ui = BonusPanels::Records()) {
        Listen(ui->sideBoostButtonPanel.rouletteOpenButton, self, &RouletteWindow::Open);
        Listen(ui->rouletteWinPanel.rouletteTakeRewardButton, self, &RouletteWindow::TakeReward);
        if (Button* takeX2 = ui->rouletteWinPanel.rouletteTakeX2RewardButton.Get()) {
            // Written out because Listen takes only operations of the window, while this click
            // goes to the wheel.
            takeX2->onClick.AddListener([self] {
                if (RouletteWindow* window = self.Get(); window && window->roulette)
                    window->roulette->TakeRewardX2();
            });
        }
    }
    Close();
}

void RouletteWindow::Update() {
    bool spinning = roulette && roulette->isSpinning;
    if (spinButton)
        spinButton->interactable = !spinning;
    if (wasSpinning && !spinning)
        if (GeneratedUI* ui = BonusPanels::Records())
            ui->rouletteWinPanel.SetPanelActive(true, false);
    // Updated after the test; done earlier, the change would not be seen and the prize window
    // would stay closed.
    wasSpinning = spinning;
}

void RouletteWindow::Open() {
    // The wheel belongs to the title screen: over a running race (which goes on under it) or over the
    // end-of-match windows it would take the taps they expect.
    if (Ref<UIManager> ui = UIManager::Instance(); ui && !ui->Screen().tapToStart)
        return;
    if (GeneratedUI* ui = BonusPanels::Records()) {
        ui->rouletteWinPanel.SetPanelActive(false, true);
        SetShown(ui->rouletteWinPanel.rouletteTakeRewardButton, false);
        SetShown(ui->rouletteWinPanel.rouletteTakeX2RewardButton, false);
    }
    if (content)
        content->transform().SetLocalScale(Vec3::one);
}

void RouletteWindow::Close() {
    if (content)
        content->transform().SetLocalScale(Vec3::zero);
}

bool RouletteWindow::IsOpen() const {
    // The exact comparison works because Open writes Vec3::one itself; a scale in between counts
    // as closed.
    return content && content->transform().LocalScale() == Vec3::one;
}

void RouletteWindow::TakeReward() {
    if (roulette)
        roulette->AddReward(false);
    if (GeneratedUI* ui = BonusPanels::Records()) {
        SetShown(ui->rouletteWinPanel.rouletteTakeRewardButton, false);
        // Hiding this button also stops the wheel's delayed action from showing the take button
        // again.
        SetShown(ui->rouletteWinPanel.rouletteTakeX2RewardButton, false);
        ui->rouletteWinPanel.SetPanelActive(false, true);
    }
}

} // namespace ec
