// The three record classes as the peer declares them. They are compiled into an assembly named
// "Assembly-CSharp" so that the peer's streams name the same library as the app's record files.
// Built as they are, they are the classes of the first record files; built with BB_ADDED_MEMBERS
// defined, they also have the members added since (scale and rotation, frame lengths), marked
// [AddedMember].
using System;
using System.Collections.Generic;

#if BB_ADDED_MEMBERS
[AttributeUsage(AttributeTargets.Field)]
public class AddedMemberAttribute : Attribute
{
}
#endif

[Serializable]
public class ASaveData
{
    public string sHairBack;
    public string sFace;
    public string sFaceAdorment;
    public string sEyebrow;
    public string sEye;
    public string sMouth;
    public string sPose;
    public string sHairFront;
    public string sHairAdd;
    public string sGlass;
    public string sHat;
    public string sEarring;
    public int iColorSkinIndex = 0;
    public int iColorEyeIndex = 0;
    public int iColorEyeOddIndex = -1;
    public int iColorHairIndex = 0;
    public int iColorHairTIndex = 0;
    public int iColorPoseIndex = 3;
    public int iColorPoseSIndex = 0;
    public int iColorPoseTIndex = 0;
    public int iColorHatIndex = 0;
    public bool bMirror = false;
    public int iLayerHairAdd = 1;
    public int iLayerEyebrow = 0;
    public int iLayerEarring = 0;
    public int iLayerGlass = 0;
    public string SAvatarImage;

    public ASaveData Clone()
    {
        return (ASaveData)MemberwiseClone();
    }
}

[Serializable]
public class SSaveData
{
    public string SSceneImage;
    public string sSceneTitle;
    public int iCountAvatar;
    public int iCountEtc;
    public int iCountPet;
    public int iCountCartoon;
    public int iCountSpeechBubble;
    public int iCountFont;
    public int iPresetIndex = -1;
    public int iBackgroundIndex = 0;
    public string[] SAvatarImage;
    public int[] iAvatarX;
    public int[] iAvatarY;
    public int[] iAvatarZ;
    public bool[] bMAvatar;
    public string[] sEtc;
    public string[] sPet;
    public string[] sCartoon;
    public string[] sSpeechBubble;
    public string[] sSpeechBubbleText;
    public string[] sFont;
    public int[] iEtcX;
    public int[] iPetX;
    public int[] iCartoonX;
    public int[] iSpeechBubbleX;
    public int[] iFontX;
    public int[] iEtcY;
    public int[] iPetY;
    public int[] iCartoonY;
    public int[] iSpeechBubbleY;
    public int[] iFontY;
    public int[] iEtcZ;
    public int[] iPetZ;
    public int[] iCartoonZ;
    public int[] iSpeechBubbleZ;
    public int[] iFontZ;
    public bool[] bMEtc;
    public bool[] bMPet;
    public bool[] bMCartoon;
    public bool[] bMSpeechBubble;
    public bool[] bMFont;
#if BB_ADDED_MEMBERS
    [AddedMember] public float[] fAvatarScale;
    [AddedMember] public float[] fAvatarRotation;
    [AddedMember] public float[] fEtcScale;
    [AddedMember] public float[] fPetScale;
    [AddedMember] public float[] fCartoonScale;
    [AddedMember] public float[] fSpeechBubbleScale;
    [AddedMember] public float[] fFontScale;
    [AddedMember] public float[] fEtcRotation;
    [AddedMember] public float[] fPetRotation;
    [AddedMember] public float[] fCartoonRotation;
    [AddedMember] public float[] fSpeechBubbleRotation;
    [AddedMember] public float[] fFontRotation;

    static float[] Filled(int n, float v)
    {
        var a = new float[n];
        for (int i = 0; i < n; i++) a[i] = v;
        return a;
    }

    public void InitScaleRotation(int iParam1, int iParam2)
    {
        fAvatarScale = Filled(iParam1, 1f);
        fAvatarRotation = new float[iParam1];
        fEtcScale = Filled(iParam2, 1f);
        fPetScale = Filled(iParam2, 1f);
        fCartoonScale = Filled(iParam2, 1f);
        fSpeechBubbleScale = Filled(iParam2, 1f);
        fFontScale = Filled(iParam2, 1f);
        fEtcRotation = new float[iParam2];
        fPetRotation = new float[iParam2];
        fCartoonRotation = new float[iParam2];
        fSpeechBubbleRotation = new float[iParam2];
        fFontRotation = new float[iParam2];
    }
#endif

    public void Init(int iParam1, int iParam2)
    {
        SAvatarImage = new string[iParam1];
        iAvatarX = new int[iParam1];
        iAvatarY = new int[iParam1];
        iAvatarZ = new int[iParam1];
        bMAvatar = new bool[iParam1];
        sEtc = new string[iParam2];
        sPet = new string[iParam2];
        sCartoon = new string[iParam2];
        sSpeechBubble = new string[iParam2];
        sSpeechBubbleText = new string[iParam2];
        sFont = new string[iParam2];
        iEtcX = new int[iParam2];
        iPetX = new int[iParam2];
        iCartoonX = new int[iParam2];
        iSpeechBubbleX = new int[iParam2];
        iFontX = new int[iParam2];
        iEtcY = new int[iParam2];
        iPetY = new int[iParam2];
        iCartoonY = new int[iParam2];
        iSpeechBubbleY = new int[iParam2];
        iFontY = new int[iParam2];
        iEtcZ = new int[iParam2];
        iPetZ = new int[iParam2];
        iCartoonZ = new int[iParam2];
        iSpeechBubbleZ = new int[iParam2];
        iFontZ = new int[iParam2];
        bMEtc = new bool[iParam2];
        bMPet = new bool[iParam2];
        bMCartoon = new bool[iParam2];
        bMSpeechBubble = new bool[iParam2];
        bMFont = new bool[iParam2];
    }
}

[Serializable]
public class MovieData
{
    public List<SSaveData> L_FrameData = new List<SSaveData>();
    public string sMovieTitle = "";
#if BB_ADDED_MEMBERS
    [AddedMember] public int[] iFrameLength;
#endif
}
