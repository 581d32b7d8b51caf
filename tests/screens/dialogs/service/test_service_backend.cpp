/*
 * Exercises the support chat, mail and avatar persistence through the real services against the
 * development server. The server starts once, while the backend is connected in init and
 * disconnected in cleanup around each test. Each test makes its own AuthProvider, signs in as a
 * guest and logs out at the end. The "/__dev/" control routes, reached through control, let the
 * test play the support side: answering a chat, delivering mail or listing filed feedback.
 */
#include "devserver_fixture.h"
#include "generous_wait.h"
#include "loopback_env.h"

#include "platform/env.h"
#include "providers/auth_provider.h"
#include "providers/network_monitor.h"
#include "screens/dialogs/service/chat_view.h"
#include "services/api_client.h"
#include "services/auth_service.h"
#include "services/game_service.h"
#include "services/message_service.h"
#include "services/message_texts.h"

#include <QTest>

#include <QCoro/QCoroTask>

namespace {

// Blocks in a nested event loop until the task finishes and hands back its result; the overload
// below does the same for tasks without a value.
template <typename T> T run(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

void run(QCoro::Task<> task)
{
    QCoro::waitFor(std::move(task));
}

} // namespace

// The support desk and the avatar choice against the development backend.
class TestServiceBackend final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Started once for the whole case; a failure stops every test with the fixture's error text.
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void init()
    {
        connectBackend(m_server.baseUrl());
    }
    void cleanup()
    {
        disconnectBackend();
    }

    void chatMessageIsAnsweredThroughTheControl()
    {
        AuthProvider auth;
        QVERIFY(run(auth.guestLogin()));
        // The guest's token is what the control routes use to address this player's chat and mail.
        const QByteArray token = run(AuthService::getToken()).toUtf8();
        run(MessageService::sendChat(QStringLiteral("hi there")));
        // Posts a reply as support to this player's chat, so the chat loaded below holds it.
        QVERIFY(control("chat/reply", {{"token", token.toStdString()}, {"reply", "hello from support"}}));
        // Feedback of a signed-in player goes without the token: filed as feedback, not as chat.
        const FeedbackOutcome outcome = run(MessageService::postFeedback(
            auth.user()->id(), QStringLiteral("an idea"), QStringLiteral("Ann"), QString()));
        QCOMPARE(outcome, FeedbackOutcome::Sent);
        // The newest filed feedback is taken as the last element of the list the control returns.
        const DevServerFixture::Reply feedback = m_server.call("GET", QStringLiteral("/__dev/feedback"));
        QVERIFY(feedback.json.contains("data") && !feedback.json["data"].empty());
        const nlohmann::json& filed = feedback.json["data"].back();
        QCOMPARE(QString::fromStdString(filed.value("message", std::string())), QStringLiteral("an idea"));
        // The player's id travels in the body as claimedUserId, since no token goes with the
        // feedback.
        QCOMPARE(QString::fromStdString(filed.value("claimedUserId", std::string())), auth.user()->id());

        // Expected in order: the greeting, the player's line marked as the user's, then support's
        // reply marked as not the user's. That makes 3 entries, and the feedback is not among
        // them.
        const std::optional<QList<ChatEntry>> chat = run(MessageService::loadChat());
        QVERIFY(chat);
        QCOMPARE(chat->size(), 3);
        QCOMPARE(chat->at(0).text, message_texts::kGreeting);
        QCOMPARE(chat->at(1).text, QStringLiteral("hi there"));
        QVERIFY(chat->at(1).isUser);
        QCOMPARE(chat->at(2).text, QStringLiteral("hello from support"));
        QVERIFY(!chat->at(2).isUser);
        run(auth.logout());
    }

    void newMailIsShown()
    {
        AuthProvider auth;
        QVERIFY(run(auth.guestLogin()));
        const QByteArray token = run(AuthService::getToken()).toUtf8();
        // Delivers one mail to this player through the control; it must come back unchanged as the
        // last mail the view loads.
        QVERIFY(control("mail", {{"token", token.toStdString()},
                                 {"title", "Bonus"},
                                 {"date", "2025-01-02"},
                                 {"body", "A gift for you"}}));
        // reload starts an asynchronous load; the wait polls isLoading until it ends or the
        // generous timeout passes.
        MailView view([] { return true; });
        view.reload();
        QVERIFY(QTest::qWaitFor([&] { return !view.isLoading(); }, kGenerousWaitMs));
        QVERIFY(!view.mail().isEmpty());
        const MailMessage expected{QStringLiteral("Bonus"), QStringLiteral("2025-01-02"),
                                   QStringLiteral("A gift for you")};
        QCOMPARE(view.mail().last(), expected);
        run(auth.logout());
    }

    void avatarChoiceIsKeptAfterARestart()
    {
        const QString chosen = QStringLiteral("assets/images/avatars/avatar_7.png");
        QString id;
        {
            AuthProvider auth;
            QVERIFY(run(auth.guestLogin()));
            id = auth.user()->id();
            auth.updateAvatar(chosen);
        }
        // A new process on the same machine: nothing held in memory, the stores kept.
        AuthService::resetMemoryForTests();
        AuthProvider again;
        // A second guest login after the memory reset must find the same id and the chosen avatar
        // in the kept stores.
        QVERIFY(run(again.guestLogin()));
        QCOMPARE(again.user()->id(), id);
        QCOMPARE(again.user()->avatar(), chosen);
        run(again.logout());
    }

private:
    // Posts the body to "/__dev/" plus the action; true only for status 200.
    bool control(const char* action, const nlohmann::json& body)
    {
        return m_server.call("POST", QStringLiteral("/__dev/") + QString::fromLatin1(action), body).status ==
               200;
    }

    DevServerFixture m_server;
};

QTEST_MAIN(TestServiceBackend)
#include "test_service_backend.moc"
