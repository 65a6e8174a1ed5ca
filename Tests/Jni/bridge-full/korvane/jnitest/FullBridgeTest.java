package korvane.jnitest;

import static korvane.jnitest.Checks.expect;
import static korvane.jnitest.Checks.expectBytes;
import static korvane.jnitest.Checks.expectEquals;
import static korvane.jnitest.Checks.utf8;

import com.quillmoor.utility.UtilityBridge;

import java.util.Arrays;
import java.util.List;

/** The host has every method: each core call reaches it with its arguments, as UTF-8. */
public final class FullBridgeTest {
    private FullBridgeTest() {}

    private static List<String> lastCall() {
        return UtilityBridge.calls.isEmpty() ? null : UtilityBridge.calls.get(UtilityBridge.calls.size() - 1);
    }

    public static void main(String[] args) throws Exception {
        Checks.load(args);
        Checks.launch();
        expect(UtilityBridge.calls.contains(Arrays.asList("GetUDID")), "the launch asked the host for its identifier");

        String text = "Exit? \u00fcber \u4e2d\u6587 \ud83d\ude00";
        Probe.showTipDialog(utf8(""), utf8(text));
        expectEquals(Arrays.asList("showTipDialog", "", text), lastCall(), "showTipDialog passes both texts");

        // Text from a damaged data file: invalid UTF-8 arrives with U+FFFD, and nothing aborts.
        Probe.showTipDialog(new byte[] {'A', (byte) 0xC3, '('}, new byte[] {(byte) 0xFF, 'x'});
        expectEquals(Arrays.asList("showTipDialog", "A\ufffd(", "\ufffdx"), lastCall(), "invalid UTF-8 is replaced");

        Probe.sendMail(utf8("help@example.org"), utf8("Subject \u00e9"), utf8("cc@example.org"), utf8("body"));
        expectEquals(Arrays.asList("SendMail", "help@example.org", "Subject \u00e9", "cc@example.org"), lastCall(),
                     "SendMail gets address, subject and cc (no body)");

        Probe.openUrl(utf8("https://example.org/page?a=1"));
        expectEquals(Arrays.asList("OpenURL", "https://example.org/page?a=1"), lastCall(), "OpenURL gets the link");

        Probe.openUrl(utf8("throw"));
        expectEquals(Arrays.asList("OpenURL", "throw"), lastCall(), "a throwing host method was called");
        Probe.openUrl(utf8("after"));
        expectEquals(Arrays.asList("OpenURL", "after"), lastCall(), "its exception was cleared: later calls work");

        // A native thread is attached for the call and detached when it ends (no Java thread left behind).
        int threads = Thread.getAllStackTraces().size();
        Probe.openUrlFromNativeThread(utf8("https://example.org/other-thread"));
        expectEquals(Arrays.asList("OpenURL", "https://example.org/other-thread"), lastCall(),
                     "a call from a native thread reaches the host");
        expectEquals(threads, Thread.getAllStackTraces().size(), "the native thread was detached when it ended");

        UtilityBridge.simpleChinese = true;
        expect(Probe.isSimpleChinese(), "IsSimpleChinese true");
        UtilityBridge.simpleChinese = false;
        expect(!Probe.isSimpleChinese(), "IsSimpleChinese false");

        expectBytes(utf8(UtilityBridge.udid), Probe.getUDID(), "GetUDID comes back as UTF-8");
        UtilityBridge.udid = null;
        expectBytes(new byte[0], Probe.getUDID(), "a null identifier is empty");

        Checks.exitApp();
        Checks.finish();
    }
}
