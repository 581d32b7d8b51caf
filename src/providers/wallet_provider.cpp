#include "providers/wallet_provider.h"

WalletProvider::WalletProvider(QObject* parent) : QObject(parent) {}

WalletProvider::~WalletProvider() = default;
