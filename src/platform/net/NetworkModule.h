#pragma once

#include "platform/HttpExchange.h"

class QNetworkAccessManager;

// What the network module (built from this folder) offers the program that loads it.
struct NetworkModuleFunctions {
    // Sends `request` through the calling thread's manager; the caller owns the exchange.
    HttpExchange* (*startExchange)(const HttpExchange::Request& request, HttpExchange::Handlers handlers);
    // The calling thread's manager, made on first use and deleted when the thread ends.
    QNetworkAccessManager* (*threadManager)();
    // False only when the system says the network cannot be reached.
    bool (*isReachable)();
};

using NetworkModuleEntry = const NetworkModuleFunctions* (*)();
inline constexpr char kNetworkModule[] = "libpeltra_network.so";
inline constexpr char kNetworkModuleEntryName[] = "peltraNetworkFunctions";
