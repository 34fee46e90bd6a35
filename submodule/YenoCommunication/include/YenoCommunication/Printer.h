#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "YenoCommonNative/Uncopyable.h"
#include "YenoCommunication/SelectedPrinter.h"
#include "win32/Types.h"

namespace YenoCommunication {

// The one channel to the inkjet printer: its USB printer-class device, or,
// for work without hardware, a capture file that takes every byte sent and a
// queue of prepared replies that answers every read (the offline printer).
// Used by one thread at a time; every call blocks.
class Printer : public YenoCommonNative::Uncopyable
{
public:
    // A device that sends no reply with the expected header for this long
    // is given up with "Printer does not respond".
    static constexpr DWORD ReplyTimeoutMilliseconds = 10 * 1000;
    // A printer that has not reported ready for this long is given up with
    // "Printer is not ready".
    static constexpr DWORD ReadyTimeoutMilliseconds = 30 * 60 * 1000;
    // The largest piece handed to one WriteFile.
    static constexpr int WriteUnit = 0x100000;
    // The buffer of one read.
    static constexpr int ReadBufferSize = 2048;

    // Online when printer.devicePath is not empty. Opens, sends the reset
    // commands (unless wrapMode) and the initialise command.
    Printer(bool wrapMode, const SelectedPrinter& printer);
    // Online when name is null: then the single maker printer on the bus is
    // opened. A name gives an offline printer whose capture file is named
    // after it.
    Printer(bool wrapMode, const wchar_t* name);
    ~Printer() override;

    // True for a real USB printer, false for the simulated one.
    bool IsOnline() const { return online_; }

    // The constructors open the printer, each with its own form. A printer
    // opens once: a later Open, on a printer that is open or has failed,
    // refuses ("Printer was opened already", code 3) and leaves the printer
    // as it is. It refuses rather than closing and opening again, because a
    // printer that has failed once stays unusable, and the form that fits
    // is fixed by online_ at construction.
    void Open(const SelectedPrinter& printer);
    void Open(const wchar_t* name);

    // Writes in pieces of at most WriteUnit bytes; a length below 1 writes
    // nothing.
    void SendData(const std::uint8_t* data, int length);
    void SendData(const std::vector<std::uint8_t>& data);

    // One read (at most ReadBufferSize bytes); offline: the next prepared reply.
    std::vector<std::uint8_t> ReceiveData();
    // The bytes after the header of the next reply that starts with it, less
    // a final 3B 0C pair; other replies are dropped. Offline: the next
    // prepared reply unchanged.
    std::vector<std::uint8_t> ReceiveData(const std::uint8_t* header, int headerLength);

    // Pairs of hexadecimal characters to bytes; an odd length throws code 20.
    static std::vector<std::uint8_t> AsciiCodeToBinary(const std::vector<std::uint8_t>& text);
    static std::vector<std::uint8_t> AsciiCodeToBinary(const std::uint8_t* text, int length);

    // Status and control commands.

    // Reads one status reply and tells whether it says ready.
    bool IsReady();
    // Sleeps intervalMs, reads a status reply, until one says ready.
    void WaitUntilReady(int intervalMs);
    void SendStrongCancelCommand();
    void SendVoranExitCommand();
    void SendVoranPackingCommand();
    // Strong cancel and exit packet, or nothing in wrap mode.
    void SendResetCommands();
    // 1B 40 1B 40, wrapped in wrap mode.
    void SendInitializeCommand();
    // 1B 40, the text in the ANSI code page, 0D 0A; wrapped in wrap mode.
    void SendCommand(const std::wstring& text);
    // Prefix + payload + 14-byte trailer: payload.size() + 20 bytes.
    std::vector<std::uint8_t> WrapPacket(const std::vector<std::uint8_t>& payload);

    // Simulated printer. Every setter does nothing on an online printer.

    // Appends one prepared reply; empty data throws "Internal error.".
    void SetDummyReplyData(const std::vector<std::uint8_t>& data);
    void SetDummyReplyData(const std::uint8_t* data, int length);
    // Puts one prepared reply in front, to be read next.
    void SetDummyReplyData2(const std::uint8_t* data, int length);
    // The next prepared reply, or 03 00 01 01 04 (ready) when none is left.
    std::vector<std::uint8_t> PopDummyReply();
    // Queues the replies of a flash read of these bytes at this address: one
    // text per 64 bytes, 8 hex digits of address then 2 per byte. A length
    // below 1 queues nothing; a null pointer with bytes to read throws
    // "Internal error.".
    void SetDummyMemoryReply32(const std::uint8_t* data, int length, std::uint32_t address);
    void SetDummyMemoryReply32(const std::vector<std::uint8_t>& data, std::uint32_t address);
    // The same with 4 hex digits of address.
    void SetDummyMemoryReply(const std::uint8_t* data, int length, std::uint16_t address);
    void SetDummyMemoryReply(const std::vector<std::uint8_t>& data, std::uint16_t address);
    // Fills out[0..count-1] from "offline/cid_from_hid.txt".
    void CreateDummyCidFromHID(std::uint8_t* out, int count);

private:
    // Refuses every Open after the first.
    void OpenOnce();

    bool online_;
    HANDLE handle_ = nullptr;
    std::wstring printerName_;
    // Set by the first Open: a failed printer's handle_ is null again, and
    // it must not be opened anew.
    bool opened_ = false;
    // Every caller in the system passes false; kept as the printer's interface has wrap mode.
    bool wrapMode_;
    std::list<std::vector<std::uint8_t>> dummyReplies_;
};

} // namespace YenoCommunication
