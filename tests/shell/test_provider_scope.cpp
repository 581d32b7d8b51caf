/*
 * Tests ProviderScope, in which provider<T>() returns the instance of T in the current scope,
 * making it on the first lookup. The helper classes record their construction and destruction in a
 * shared journal. Dependent looks up Counted from its constructor, so Counted is made first. The
 * tests check that one instance is kept per type and that instances are destroyed in reverse order
 * of creation. They also check that an inner scope shadows the outer one until it closes.
 */
#include "test_env.h"

#include "providers/auth_provider.h"
#include "providers/game_provider.h"
#include "providers/provider_scope.h"
#include "providers/wallet_provider.h"

#include <QTest>

namespace {

// A function-local static shared by all tests; init() clears it before each one.
QStringList& journal()
{
    static QStringList lines;
    return lines;
}

// Lets Dependent's destructor report whether Counted still exists at that moment.
bool countedAlive = false;

class Counted final : public QObject {
    Q_OBJECT
public:
    Counted()
    {
        countedAlive = true;
        journal() << QStringLiteral("make Counted");
    }
    ~Counted() override
    {
        countedAlive = false;
        journal() << QStringLiteral("drop Counted");
    }
};

// Only a parent constructor, like most QObjects.
class ParentOnly final : public QObject {
    Q_OBJECT
public:
    // Shows that provider<T>() can make a type whose only constructor takes a parent.
    explicit ParentOnly(QObject* parent) : QObject(parent) { journal() << QStringLiteral("make ParentOnly"); }
    ~ParentOnly() override { journal() << QStringLiteral("drop ParentOnly"); }
};

// Looks another object up while it is being made, so that one exists first.
class Dependent final : public QObject {
    Q_OBJECT
public:
    // Counted is finished before this constructor's journal line, so it counts as created first.
    Dependent()
    {
        provider<Counted>();
        journal() << QStringLiteral("make Dependent");
    }
    ~Dependent() override
    {
        journal() << QStringLiteral("drop Dependent, Counted alive: %1").arg(countedAlive);
    }
};

} // namespace

class TestProviderScope final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { journal().clear(); }

    void createsOnFirstLookupAndKeepsOneInstance()
    {
        // The hall state makes its sound players through the platform in its constructor.
        TestEnv env;
        ProviderScope scope;
        // peek never creates, unlike get and provider.
        QCOMPARE(scope.peek<WalletProvider>(), nullptr);
        WalletProvider& wallet = provider<WalletProvider>();
        QCOMPARE(&provider<WalletProvider>(), &wallet);
        QCOMPARE(&scope.get<WalletProvider>(), &wallet);
        QCOMPARE(scope.peek<WalletProvider>(), &wallet);
        // Repeated lookups of the same type add nothing.
        QCOMPARE(scope.size(), 1);
        QVERIFY(scope.peek<AuthProvider>() == nullptr);
        QVERIFY(&provider<AuthProvider>() != static_cast<QObject*>(&wallet));
        QVERIFY(&provider<GameProvider>() != static_cast<QObject*>(&provider<AuthProvider>()));
        QCOMPARE(scope.size(), 3);
    }

    void destroysInReverseOrderOfCreation()
    {
        {
            ProviderScope scope;
            provider<ParentOnly>();
            provider<Dependent>();
            // Counted already exists from Dependent's constructor, so nothing new is made.
            provider<Counted>();
            QCOMPARE(journal(), QStringList({"make ParentOnly", "make Counted", "make Dependent"}));
        }
        QCOMPARE(journal(),
                 QStringList({"make ParentOnly", "make Counted", "make Dependent",
                              "drop Dependent, Counted alive: 1", "drop Counted", "drop ParentOnly"}));
    }

    void innerScopeIsCurrentUntilItCloses()
    {
        ProviderScope outer;
        AuthProvider& outerAuth = provider<AuthProvider>();
        {
            ProviderScope inner;
            // The newest open scope becomes current and makes its own AuthProvider.
            QCOMPARE(ProviderScope::current(), &inner);
            QVERIFY(&provider<AuthProvider>() != &outerAuth);
        }
        // Closing the inner scope restores the outer one and the instance it already held.
        QCOMPARE(ProviderScope::current(), &outer);
        QCOMPARE(&provider<AuthProvider>(), &outerAuth);
    }
};

QTEST_GUILESS_MAIN(TestProviderScope)
#include "test_provider_scope.moc"
