package korvane.jnitest;

import static korvane.jnitest.Checks.expect;
import static korvane.jnitest.Checks.expectBytes;
import static korvane.jnitest.Checks.utf8;

/** The host lacks every method: each call is skipped, nothing is left pending, results are empty. */
public final class SparseBridgeTest {
    private SparseBridgeTest() {}

    public static void main(String[] args) throws Exception {
        Checks.load(args);
        Checks.launch();

        // A pending NoSuchMethodError would be thrown here when the native call returns.
        Probe.showTipDialog(utf8("t"), utf8("x"));
        Probe.sendMail(utf8("a"), utf8("s"), utf8("c"), utf8("b"));
        Probe.openUrl(utf8("https://example.org"));
        expect(true, "calls to missing methods return with nothing pending");
        expect(!Probe.isSimpleChinese(), "a missing IsSimpleChinese is false");
        expectBytes(new byte[0], Probe.getUDID(), "a missing GetUDID is empty");

        Checks.exitApp();
        Checks.finish();
    }
}
