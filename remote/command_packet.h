// The inter-application command packet: a COMM_MESSAGE XML text naming one command, handed to the
// packet sender that the program registers; without one, nothing leaves the program. Main thread.
#pragma once

#include "platform/cf/types.h"

#include <functional>
#include <optional>
#include <string>

enum : long { kCOMM_RECORD_START = 1, kCOMM_RECORD_STOP = 2, kCOMM_MOVIE_PAUSE = 3, kCOMM_MOVIE_PLAY = 4 };

// The packet text of the command type; none for a type outside 1 to 4.
std::optional<std::string> COMM__Command_Packet_Text(long type);
// Sends the packet of the command type while communication is on: 0 (also when it is off), -1 for
// a type without text.
SInt32 COMM__communication_Packet___Command(long type);

using COMM__packet_sender = std::function<void(const std::string&)>;
// Where the packets go; none: nowhere.
void COMM__setPacketSender(COMM__packet_sender sender);
