#pragma once

#include <QString>
#include <QStringList>

inline constexpr char kMessageTitle[] = "Vorlax Let-It-Ride";

// How the table tells the player something: a message box with the game's
// title, an OK button and no icon. Injected so tests never block on a box.
class cMessenger {
public:
    virtual ~cMessenger() = default;
    virtual void showMessage(const QString& text) = 0;
    // A Yes/No question with No as the default: true only for Yes.
    virtual bool ask(const QString& question) = 0;
    // A question with buttons of its own; returns the index of the choice.
    // Enter takes defaultChoice, Esc and the close box escapeChoice.
    virtual int choose(const QString& question, const QStringList& choices, int defaultChoice,
                       int escapeChoice) = 0;
};
