// The process entry, the main window and the main loop on the stand-in platform.
#include <algorithm>

#include "GameTest.h"
#include "application/MainLoop.h"
#include "application/MainWindow.h"
#include "graphics/GraphicsContext.h"
#include "scene/FrameRenderer.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x400000);
constexpr DWORD kAccessDenied = 5;
constexpr char kAccessDeniedText[] = "Access is denied.\r\n";
constexpr DWORD kClassHasWindows = 1412;
constexpr char kClassHasWindowsText[] = "Class still has open windows.\r\n";

// Calls the game's entry with an empty command line (the const_cast only satisfies LPSTR). The
// result is the exit code the tests compare: -1 for a failed start-up, 0 after closing the window,
// 1 after a confirmed Escape.
int RunWinMain() { return WinMain(kInstance, nullptr, const_cast<LPSTR>(""), SW_SHOWDEFAULT); }

std::string ErrorBox(const std::string& text, const char* caption) {
    return "MessageBoxA(null, \"" + text + "\", " + (caption ? "\"" + std::string(caption) + "\"" : "null") +
           ", MB_OK|MB_ICONERROR)";
}

// Ends the main loop after `passes` frames with the Escape question answered Yes.
void QuitWithEscapeAfter(int passes) {
    auto presented = std::make_shared<int>(0);
    standin::OnCall("Present", [presented, passes] {
        if (++*presented == passes) {
            // A key down rather than a character: the loop's TranslateMessage has to turn it into
            // the Escape character, which takes another pass before the question is asked.
            standin::PostMessageToQueue(mainWindow, WM_KEYDOWN, VK_ESCAPE, 0);
        }
    });
    // The scripted Yes answers the quit question, so the window procedure posts quit code 1.
    standin::ScriptMessageBoxAnswers({IDYES});
}

} // namespace

class ApplicationTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        standin::SetErrorText(kAccessDenied, kAccessDeniedText);
    }
};

TEST_F(ApplicationTest, RegistersTheClassWithItsIconsCursorAndBackground) {
    // The first four logged calls are fixed: both icons and the cursor are loaded before
    // RegisterClassExA, whose line shows them as icon107, cursor32512 and icon108.
    ASSERT_NE(RegisterMainWindowClass(kInstance), 0);
    EXPECT_THAT(standin::Calls()[0], "LoadIconA(0x400000, 107)");
    EXPECT_THAT(standin::Calls()[1], "LoadCursorA(null, IDC_ARROW)");
    EXPECT_THAT(standin::Calls()[2], "LoadIconA(0x400000, 108)");
    std::string registration = standin::Calls()[3];
    // The fields follow WNDCLASSEXA's order; the window procedure's address after "0, 0x" changes
    // between runs, so only the text around it is matched.
    EXPECT_THAT(registration, HasSubstr("RegisterClassExA(" + std::to_string(sizeof(WNDCLASSEXA)) + ", 0, 0x"));
    EXPECT_THAT(registration, HasSubstr(", 0, 0, 0x400000, icon107, cursor32512, COLOR_BACKGROUND + 1, null, "
                                        "\"Vostrel's Main Window Class\", icon108)"));
}

TEST_F(ApplicationTest, CreatesAHiddenWindowThenSizesAndShowsIt) {
    RegisterMainWindowClass(kInstance);
    // Only the creation's own calls are kept; DefWindowProcA lines are dropped because creating a
    // window sends messages whose default handling is logged too.
    standin::ClearCalls();
    HWND window = CreateMainWindow(kInstance, SW_SHOWDEFAULT);
    ASSERT_NE(window, nullptr);
    std::vector<std::string> calls;
    for (const auto& call : standin::Calls()) {
        if (!call.starts_with("DefWindowProcA")) {
            calls.push_back(call);
        }
    }
    // The window is made hidden, measured, then moved and shown. 806 by 629 is the 800 by 600
    // client area plus the 6 and 29 by which the window and client rectangles differ; 100, 80 is
    // the place the system chose for CW_USEDEFAULT, kept.
    EXPECT_THAT(calls,
                ElementsAre("CreateWindowExA(WS_EX_OVERLAPPEDWINDOW, \"Vostrel's Main Window Class\", "
                            "\"Vostrel's ORN5518 Game\", WS_CAPTION|WS_SYSMENU|WS_MINIMIZEBOX, CW_USEDEFAULT, "
                            "CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, null, null, 0x400000, null)",
                            "GetWindowRect(hwnd#1)", "GetClientRect(hwnd#1)",
                            "MoveWindow(hwnd#1, 100, 80, 806, 629, TRUE)", "ShowWindow(hwnd#1, SW_SHOWDEFAULT)"));
}

TEST_F(ApplicationTest, ClientAreaIsExactly800By600WhateverTheFrame) {
    // Border widths left, top, right and bottom, from none to uneven, to show the client size
    // never depends on them.
    const RECT frames[] = {{0, 0, 0, 0}, {3, 26, 3, 3}, {8, 31, 8, 8}, {1, 50, 17, 2}};
    for (const RECT& frame : frames) {
        standin::Reset();
        standin::SetWindowFrame(frame);
        RegisterMainWindowClass(kInstance);
        HWND window = CreateMainWindow(kInstance, SW_SHOWDEFAULT);
        ASSERT_NE(window, nullptr);
        RECT client = standin::ClientRectOf(window);
        RECT outer = standin::WindowRectOf(window);
        EXPECT_EQ(client.right, 800) << "frame left " << frame.left << " top " << frame.top;
        EXPECT_EQ(client.bottom, 600);
        EXPECT_EQ(outer.left, 100); // the place the system chose is kept
        EXPECT_EQ(outer.top, 80);
        EXPECT_TRUE(standin::IsWindowVisible(window));
    }
}

// One start-up call made to fail: the box's text before the system's error text, and its caption,
// or null for a box without one.
struct StartUpFailure {
    const char* failingCall;
    const char* prefix;
    const char* caption;
};
// Names each parameter in test output by the call it makes fail.
void PrintTo(const StartUpFailure& failure, std::ostream* out) { *out << failure.failingCall << " fails"; }

class StartUpFailureTest : public ApplicationTest, public ::testing::WithParamInterface<StartUpFailure> {};

TEST_P(StartUpFailureTest, ShowsItsBoxUnregistersAndExitsWithMinusOne) {
    const StartUpFailure& failure = GetParam();
    // The named call fails with error 5. The test then expects a single box, the class left
    // unregistered, no window shown, no Direct3D created and no main window kept.
    standin::FailCall(failure.failingCall, 1, 0, kAccessDenied);
    EXPECT_EQ(RunWinMain(), -1);
    EXPECT_THAT(MessageBoxes(),
                ElementsAre(ErrorBox(std::string(failure.prefix) + kAccessDeniedText, failure.caption)));
    EXPECT_FALSE(standin::ClassRegistered("Vostrel's Main Window Class"));
    EXPECT_EQ(standin::CountCalls("ShowWindow"), 0u);
    EXPECT_EQ(standin::CountCalls("Direct3DCreate9"), 0u);
    EXPECT_EQ(mainWindow, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    EachStartUpCall, StartUpFailureTest,
    ::testing::Values(
        StartUpFailure{"RegisterClassExA",
                       "Windows failed to register the main window's class: ", "No Main Window Class"},
        StartUpFailure{"CreateWindowExA", "Windows failed to create the main window: ", "No Main Window"},
        StartUpFailure{"GetWindowRect", "Windows failed to get the coordinates of the main window: ", nullptr},
        StartUpFailure{"GetClientRect",
                       "Windows failed to get the dimensions of the main window's client area: ", nullptr},
        StartUpFailure{"MoveWindow", "Windows failed to resize the main window: ", nullptr}),
    [](const auto& testCase) { return std::string(testCase.param.failingCall); });

// Resizing fails, then destroying the half-made window fails too; each failure gets its own box,
// in the order they happen.
TEST_F(ApplicationTest, SizingFailureDestroysTheWindowAndReportsAFailedCleanUpToo) {
    standin::FailCall("MoveWindow", 1, 0, kAccessDenied);
    standin::FailCall("DestroyWindow", 1, 0, kAccessDenied);
    standin::SetErrorText(kClassHasWindows, kClassHasWindowsText);
    EXPECT_EQ(RunWinMain(), -1);
    // The window outlived its failed destruction, so its class cannot be unregistered either.
    EXPECT_THAT(
        MessageBoxes(),
        ElementsAre(
            ErrorBox(std::string("Windows failed to resize the main window: ") + kAccessDeniedText, nullptr),
            ErrorBox(std::string("Windows failed to destroy the main window after an error in creation: ") +
                         kAccessDeniedText,
                     nullptr),
            ErrorBox(std::string("Windows failed to unregister the main window's class: ") + kClassHasWindowsText,
                     "Couldn't Unregister Main Window Class")));
}

TEST_F(ApplicationTest, AnErrorWithoutSystemTextShowsUnknownWindowsError) {
    standin::FailCall("RegisterClassExA", 1, 0, 123456);
    EXPECT_EQ(RunWinMain(), -1);
    EXPECT_THAT(MessageBoxes(), ElementsAre(ErrorBox("Windows failed to register the main window's class: Unknown "
                                                     "Windows Error",
                                                     "No Main Window Class")));
}

TEST_F(ApplicationTest, ErrorTextKeepsTheSystemLineBreakAndFreesTheBuffer) {
    // The text comes back with the system's line break, and LocalFree runs on the buffer
    // FormatMessageA allocated.
    EXPECT_EQ(GetWindowsErrorText(kAccessDenied), kAccessDeniedText);
    const std::string flags = "FORMAT_MESSAGE_ALLOCATE_BUFFER|FORMAT_MESSAGE_IGNORE_INSERTS|FORMAT_MESSAGE_FROM_SYSTEM";
    EXPECT_THAT(standin::Calls(),
                ElementsAre("FormatMessageA(" + flags + ", null, 5, 0, 1, null)", "LocalFree(local#1)"));
    standin::ClearCalls();
    // With no text, FormatMessageA allocates nothing and LocalFree is still called, with null.
    EXPECT_EQ(GetWindowsErrorText(42), "Unknown Windows Error");
    EXPECT_THAT(standin::Calls(),
                ElementsAre("FormatMessageA(" + flags + ", null, 42, 0, 1, null)", "LocalFree(null)"));
}

TEST_F(ApplicationTest, EscapeAsksAndYesPostsQuitOne) {
    ASSERT_TRUE(OpenMainWindow(kInstance));
    standin::ClearCalls();
    standin::ScriptMessageBoxAnswers({IDYES});
    // 27 is Escape's character code; returning 0 means the procedure handled it itself.
    EXPECT_EQ(MainWindowProcedure(mainWindow, WM_CHAR, 27, 0), 0);
    EXPECT_THAT(standin::Calls(), ElementsAre("MessageBoxA(hwnd#1, \"Are you sure you want to quit?\", \"Exit "
                                              "Program?\", MB_YESNO|MB_ICONQUESTION)",
                                              "PostQuitMessage(1)"));
}

TEST_F(ApplicationTest, EscapeAnsweredNoGoesOnToTheDefaultHandling) {
    ASSERT_TRUE(OpenMainWindow(kInstance));
    standin::ClearCalls();
    standin::ScriptMessageBoxAnswers({IDNO});
    MainWindowProcedure(mainWindow, WM_CHAR, 27, 0);
    EXPECT_EQ(standin::CountCalls("PostQuitMessage"), 0u);
    // Answering No does not quit: the character falls through to DefWindowProcA, the last call
    // logged.
    EXPECT_THAT(standin::Calls().back(), "DefWindowProcA(hwnd#1, WM_CHAR, 27, 0)");
}

TEST_F(ApplicationTest, OtherCharactersOnlyGetTheDefaultHandling) {
    ASSERT_TRUE(OpenMainWindow(kInstance));
    standin::ClearCalls();
    MainWindowProcedure(mainWindow, WM_CHAR, 'q', 7);
    EXPECT_THAT(standin::Calls(), ElementsAre("DefWindowProcA(hwnd#1, WM_CHAR, 'q', 7)"));
}

TEST_F(ApplicationTest, TheWindowsEndClearsTheHandleAndPostsQuitZero) {
    ASSERT_TRUE(OpenMainWindow(kInstance));
    standin::ClearCalls();
    // WM_NCDESTROY is the last message a window gets: the procedure clears mainWindow, so later
    // shutdown finds no window to destroy, and posts quit code 0.
    EXPECT_EQ(MainWindowProcedure(mainWindow, WM_NCDESTROY, 0, 0), 0);
    EXPECT_EQ(mainWindow, nullptr);
    EXPECT_THAT(standin::Calls(), ElementsAre("PostQuitMessage(0)"));
}

TEST_F(ApplicationTest, DestroyingWhenThereIsNoWindowSucceedsWithoutACall) {
    // With mainWindow null this reports success without calling DestroyWindow.
    EXPECT_TRUE(DestroyMainWindow());
    EXPECT_EQ(standin::CountCalls("DestroyWindow"), 0u);
}

TEST_F(ApplicationTest, ConfirmedEscapeEndsTheGameWithOneAndCleansUp) {
    UseGameContent();
    // Escape goes down after the third Present; the fourth pass takes the key, the fifth its
    // character and the question, and the quit message is only taken after the next frame.
    QuitWithEscapeAfter(3);
    EXPECT_EQ(RunWinMain(), 1);
    // Key down after the third frame; its character in the fourth pass; the quit message in the fifth.
    EXPECT_EQ(standin::CountCalls("Present"), 5u);
    EXPECT_EQ(mainWindow, nullptr);
    EXPECT_FALSE(standin::ClassRegistered("Vostrel's Main Window Class"));
    EXPECT_EQ(graphicsContext.device, nullptr);
    EXPECT_TRUE(MessageBoxes().size() == 1) << "only the question";
}

TEST_F(ApplicationTest, ClosingTheWindowEndsTheGameWithZeroWithoutAQuestion) {
    UseGameContent();
    // This callback counts through the log rather than its own counter: closing after the second
    // frame makes the procedure post quit code 0.
    standin::OnCall("Present", [] {
        if (standin::CountCalls("Present") == 2) {
            standin::PostMessageToQueue(mainWindow, WM_CLOSE, 0, 0);
        }
    });
    EXPECT_EQ(RunWinMain(), 0);
    EXPECT_TRUE(MessageBoxes().empty());
    // The window was gone before the loop ended: nothing left to destroy.
    EXPECT_EQ(standin::CountCalls("DestroyWindow"), 0u);
}

// Same shape as StartUpFailure but a type of its own, so each suite has its own PrintTo and
// parameter.
struct EndOfRunFailure {
    const char* failingCall;
    const char* prefix;
    const char* caption;
};
void PrintTo(const EndOfRunFailure& failure, std::ostream* out) { *out << failure.failingCall << " fails"; }

class EndOfRunFailureTest : public ApplicationTest, public ::testing::WithParamInterface<EndOfRunFailure> {};

TEST_P(EndOfRunFailureTest, IsShownAndKeepsTheQuitCode) {
    UseGameContent();
    QuitWithEscapeAfter(1);
    standin::FailCall(GetParam().failingCall, 1, 0, kAccessDenied);
    standin::SetErrorText(kClassHasWindows, kClassHasWindowsText);
    // The failed shutdown call does not change the exit code the quit message carried.
    EXPECT_EQ(RunWinMain(), 1);
    EXPECT_THAT(MessageBoxes(),
                ::testing::Contains(ErrorBox(std::string(GetParam().prefix) + kAccessDeniedText, GetParam().caption)));
    // Unregistering runs whether or not destroying the window worked.
    EXPECT_EQ(standin::CountCalls("UnregisterClassA"), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    EachEndCall, EndOfRunFailureTest,
    ::testing::Values(EndOfRunFailure{"DestroyWindow",
                                      "Windows failed to destroy the main window: ", "Couldn't Destroy Main Window"},
                      EndOfRunFailure{"UnregisterClassA", "Windows failed to unregister the main window's class: ",
                                      "Couldn't Unregister Main Window Class"}),
    [](const auto& testCase) { return std::string(testCase.param.failingCall); });

TEST_F(ApplicationTest, AWindowThatWasNotDestroyedKeepsItsClassRegistered) {
    UseGameContent();
    QuitWithEscapeAfter(1);
    standin::FailCall("DestroyWindow", 1, 0, kAccessDenied);
    standin::SetErrorText(kClassHasWindows, kClassHasWindowsText);
    EXPECT_EQ(RunWinMain(), 1);
    // The window outlived the failed DestroyWindow, so unregistering fails with the open-window
    // error and the class stays registered.
    EXPECT_EQ(MessageBoxes().back(),
              ErrorBox(std::string("Windows failed to unregister the main window's class: ") + kClassHasWindowsText,
                       "Couldn't Unregister Main Window Class"));
    EXPECT_TRUE(standin::ClassRegistered("Vostrel's Main Window Class"));
}

// Four messages wait before the loop starts; each pass draws a frame first and then takes at most
// one message, so they are spread over five frames, ending with the quit message WM_CLOSE led to.
TEST_F(ApplicationTest, TakesOneMessagePerPassWithAFrameBetweenAny) {
    UseGameContent();
    ASSERT_TRUE(OpenMainWindow(kInstance));
    for (WPARAM character : {'a', 'b', 'c'}) {
        standin::PostMessageToQueue(mainWindow, WM_CHAR, character, 0);
    }
    standin::PostMessageToQueue(mainWindow, WM_CLOSE, 0, 0);
    standin::ClearCalls();
    EXPECT_EQ(RunMainLoop(), 0);
    std::vector<std::string> sequence;
    for (const auto& call : standin::Calls()) {
        if (call.starts_with("Present") || call.starts_with("DispatchMessageA")) {
            // Only the call's name is compared, so every Present counts as one frame whatever its
            // arguments.
            sequence.push_back(call.substr(0, call.find('(')) == "Present" ? "frame" : call);
        }
    }
    EXPECT_THAT(sequence,
                ElementsAre("frame", "DispatchMessageA(hwnd#1, WM_CHAR, 'a')", "frame",
                            "DispatchMessageA(hwnd#1, WM_CHAR, 'b')", "frame", "DispatchMessageA(hwnd#1, WM_CHAR, 'c')",
                            "frame", "DispatchMessageA(hwnd#1, WM_CLOSE, 0)", "frame",
                            "DispatchMessageA(null, WM_QUIT, 0)"));
}

TEST_F(ApplicationTest, APassReadsTheClockThenTheKeysThenDrawsThenTakesOneMessage) {
    StartOnGameContent();
    MSG message = {};
    // The first pass starts the clock; only later passes read it exactly once, which the expected
    // calls below assume.
    RunPass(message); // the clock starts in the first pass; every later pass reads it once
    standin::ClearCalls();
    // RenderFrame alone records exactly what drawing calls: a clear first, a present last and six
    // indexed draws in between.
    RenderFrame();
    const std::vector<std::string> frame = standin::Calls();
    ASSERT_GE(frame.size(), 4u);
    EXPECT_EQ(frame.front(), "Clear(0, null, D3DCLEAR_TARGET|D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0)");
    EXPECT_EQ(frame.back(), "Present(null, null, null, null)");
    EXPECT_EQ(std::count_if(frame.begin(), frame.end(),
                            [](const std::string& call) { return call.starts_with("DrawIndexedPrimitive("); }),
              6);
    for (const std::string& call : frame) {
        // Drawing reads no keys, clock or messages: those belong to the pass around it.
        EXPECT_FALSE(call.starts_with("GetAsyncKeyState") || call.starts_with("QueryPerformance") ||
                     call.starts_with("PeekMessageA"))
            << call;
    }
    for (WPARAM character : {'a', 'b'}) {
        standin::PostMessageToQueue(mainWindow, WM_CHAR, character, 0);
    }
    standin::ClearCalls();

    RunPass(message);

    std::vector<std::string> expected = {"QueryPerformanceCounter()",
                                         // Movement: Left, Right, Up, Down, then A, D, S, W.
                                         "GetAsyncKeyState(VK_LEFT)", "GetAsyncKeyState(VK_RIGHT)",
                                         "GetAsyncKeyState(VK_UP)", "GetAsyncKeyState(VK_DOWN)",
                                         "GetAsyncKeyState('A')", "GetAsyncKeyState('D')", "GetAsyncKeyState('S')",
                                         "GetAsyncKeyState('W')",
                                         // Targeting: Space.
                                         "GetAsyncKeyState(VK_SPACE)"};
    // The pass's drawing must log exactly the calls the lone RenderFrame logged, between the key
    // reads and the message.
    expected.insert(expected.end(), frame.begin(), frame.end());
    // One message of the two waiting, through the window procedure's default handling.
    expected.insert(expected.end(),
                    {"PeekMessageA(null, 0, 0, PM_REMOVE)", "TranslateMessage(WM_CHAR, 'a')",
                     "DispatchMessageA(hwnd#1, WM_CHAR, 'a')", "DefWindowProcA(hwnd#1, WM_CHAR, 'a', 0)"});
    EXPECT_EQ(standin::Calls(), expected);
}

TEST_F(ApplicationTest, ShutDownReleasesTheGraphicsThenDestroysTheWindowThenUnregistersTheClass) {
    UseGameContent();
    QuitWithEscapeAfter(1);
    EXPECT_EQ(RunWinMain(), 1);
    const std::vector<std::string>& calls = standin::Calls();
    // Searching from the end finds the last frame, so only calls made after the loop are kept.
    const auto lastFrame = std::find(calls.rbegin(), calls.rend(), "Present(null, null, null, null)");
    ASSERT_NE(lastFrame, calls.rend());
    std::vector<std::string> afterTheLoop;
    // base() of a reverse iterator points one past the element it names, so the copy starts just
    // after that Present.
    for (auto call = lastFrame.base(); call != calls.end(); ++call) {
        if (call->starts_with("Release(Device") || call->starts_with("Release(Direct3D") ||
            call->starts_with("DestroyWindow(") || call->starts_with("UnregisterClassA(")) {
            afterTheLoop.push_back(*call);
        }
    }
    EXPECT_THAT(afterTheLoop, ElementsAre("Release(Device#1)", "Release(Direct3D#1)", "DestroyWindow(hwnd#1)",
                                          "UnregisterClassA(\"Vostrel's Main Window Class\", 0x400000)"));
    // Unregistering the class is the very last call of the run.
    EXPECT_EQ(calls.back(), "UnregisterClassA(\"Vostrel's Main Window Class\", 0x400000)");
}

TEST_F(ApplicationTest, PassesWithoutMessagesKeepRunningAndPeekWithoutFilter) {
    UseGameContent();
    ASSERT_TRUE(OpenMainWindow(kInstance));
    standin::OnCall("Present", [] {
        // Quit code 7 is posted during the fifth Present, so the fifth peek takes it and
        // RunMainLoop returns 7.
        if (standin::CountCalls("Present") == 5) {
            standin::PostMessageToQueue(nullptr, WM_QUIT, 7, 0);
        }
    });
    EXPECT_EQ(RunMainLoop(), 7);
    // Four passes find nothing and keep going; every peek asks for any window and any message.
    EXPECT_EQ(standin::CountCalls("PeekMessageA(null, 0, 0, PM_REMOVE)"), 5u);
    EXPECT_EQ(standin::CountCalls("TranslateMessage"), 1u); // the quit message, translated like any other
}

TEST_F(ApplicationTest, AFailedStartUpRunsNoPassAndExitsWithMinusOne) {
    // No content in the working directory: the first mesh cannot be opened.
    EXPECT_EQ(RunWinMain(), -1);
    EXPECT_EQ(standin::CountCalls("Present"), 0u);
    EXPECT_EQ(standin::CountCalls("PeekMessageA"), 0u);
    // Everything start-up created before the mesh failed has been released again.
    EXPECT_EQ(standin::LiveObjectCount(), 0u);
    // The failed open is the only box, and the class registered earlier is unregistered again.
    EXPECT_THAT(MessageBoxes(),
                ElementsAre("MessageBoxA(null, \"Failed to open the mesh file data/planeUP.mesh\", null, MB_OK)"));
    EXPECT_FALSE(standin::ClassRegistered("Vostrel's Main Window Class"));
}
