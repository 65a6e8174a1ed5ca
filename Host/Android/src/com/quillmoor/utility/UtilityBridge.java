package com.quillmoor.utility;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.Intent;
import android.net.Uri;
import android.provider.Settings;

import java.util.Locale;

/**
 * The device services the native game calls (static methods, called on the GL thread), and
 * exitApp, the native call that ends the game.
 */
public final class UtilityBridge {
    private static Activity activity;

    private UtilityBridge() {}

    public static void attach(Activity owner) {
        activity = owner;
    }

    /** The tip or exit prompt; an empty title means the exit question. */
    public static void showTipDialog(final String title, final String text) {
        final Activity owner = activity;
        if (owner == null) return;
        owner.runOnUiThread(() -> {
            AlertDialog.Builder builder = new AlertDialog.Builder(owner).setMessage(text);
            if (title == null || title.isEmpty()) {
                builder.setPositiveButton(android.R.string.ok, (d, w) -> exitApp())
                       .setNegativeButton(android.R.string.cancel, null);
            } else {
                builder.setTitle(title).setPositiveButton(android.R.string.ok, null);
            }
            builder.show();
        });
    }

    public static void SendMail(String address, String subject, String cc) {
        final Activity owner = activity;
        if (owner == null) return;
        Intent mail = new Intent(Intent.ACTION_SENDTO, Uri.fromParts("mailto", address, null));
        mail.putExtra(Intent.EXTRA_SUBJECT, subject);
        if (cc != null && !cc.isEmpty()) mail.putExtra(Intent.EXTRA_CC, new String[] {cc});
        owner.runOnUiThread(() -> owner.startActivity(Intent.createChooser(mail, subject)));
    }

    public static void OpenURL(String url) {
        final Activity owner = activity;
        if (owner == null || url == null) return;
        owner.runOnUiThread(() -> owner.startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(url))));
    }

    public static boolean IsSimpleChinese() {
        Locale locale = Locale.getDefault();
        return "zh".equals(locale.getLanguage()) && !"TW".equals(locale.getCountry())
            && !"HK".equals(locale.getCountry());
    }

    /** May be null; the native side then records an empty identifier. */
    public static String GetUDID() {
        final Activity owner = activity;
        if (owner == null) return null;
        return Settings.Secure.getString(owner.getContentResolver(), Settings.Secure.ANDROID_ID);
    }

    /** Ends the game: the native side ends its director at the next frame on the GL thread. */
    public static native void exitApp();
}
