// The scene peer: writes a scene record with BinaryFormatter as the existing app's classes would,
// and compares two scene records field by field.
//
//   mono scenepeer.exe write FILE PICTURE   writes a scene with two avatars (PICTURE holds the
//                                           Base64 PNG text they show) and items of every kind
//   mono scenepeer.exe same A B             exit 0 when A and B hold the same scene (every field
//                                           but the thumbnail, which is drawn anew by every save)
using System;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;

static class ScenePeer
{
    static SSaveData Scene(string picture)
    {
        var s = new SSaveData();
        s.Init(20, 100);
        s.SSceneImage = picture;
        s.sSceneTitle = "Zoo day";
        s.iPresetIndex = -1;
        s.iBackgroundIndex = 4;
        s.iCountAvatar = 2;
        s.SAvatarImage[0] = picture; s.iAvatarX[0] = -200; s.iAvatarY[0] = 150; s.iAvatarZ[0] = 2;
        s.SAvatarImage[1] = picture; s.iAvatarX[1] = 220; s.iAvatarY[1] = 100; s.iAvatarZ[1] = 0; s.bMAvatar[1] = true;
        s.iCountEtc = 1;
        s.sEtc[0] = "D0050"; s.iEtcX[0] = 10; s.iEtcY[0] = -300; s.iEtcZ[0] = 1;
        s.iCountPet = 1;
        s.sPet[0] = "E0161"; s.iPetX[0] = -35; s.iPetY[0] = -420; s.iPetZ[0] = 3; s.bMPet[0] = true;
        s.iCountSpeechBubble = 1;
        s.sSpeechBubble[0] = "G0010"; s.sSpeechBubbleText[0] = "Hallo Welt"; s.iSpeechBubbleX[0] = 140;
        s.iSpeechBubbleY[0] = 500; s.iSpeechBubbleZ[0] = 4; s.bMSpeechBubble[0] = true;
        s.iCountCartoon = 2;
        s.sCartoon[0] = "F0010"; s.iCartoonX[0] = 300; s.iCartoonY[0] = 600; s.iCartoonZ[0] = 301;
        s.sCartoon[1] = "F0020"; s.iCartoonX[1] = -300; s.iCartoonY[1] = 620; s.iCartoonZ[1] = 300;
        s.iCountFont = 1;
        s.sFont[0] = "H0030"; s.iFontX[0] = 0; s.iFontY[0] = 800; s.iFontZ[0] = 400;
        return s;
    }

    static SSaveData Read(string path)
    {
        using (var f = File.OpenRead(path)) return (SSaveData)new BinaryFormatter().Deserialize(f);
    }

    static bool Same(object a, object b)
    {
        if (a == null || b == null) return a == null && b == null;
        if (a is Array)
        {
            var x = (Array)a; var y = (Array)b;
            if (x.Length != y.Length) return false;
            for (int i = 0; i < x.Length; i++) if (!Same(x.GetValue(i), y.GetValue(i))) return false;
            return true;
        }
        return a.Equals(b);
    }

    static int Main(string[] args)
    {
        if (args.Length == 3 && args[0] == "write")
        {
            var scene = Scene(File.ReadAllText(args[2]).Trim());
            using (var f = File.Create(args[1])) new BinaryFormatter().Serialize(f, scene);
            return 0;
        }
        if (args.Length == 3 && args[0] == "same")
        {
            var a = Read(args[1]); var b = Read(args[2]);
            int differences = 0;
            foreach (FieldInfo field in typeof(SSaveData).GetFields(BindingFlags.Public | BindingFlags.Instance))
            {
                if (field.Name == "SSceneImage") continue;
                if (Same(field.GetValue(a), field.GetValue(b))) continue;
                Console.WriteLine("differs: " + field.Name);
                differences++;
            }
            return differences == 0 ? 0 : 1;
        }
        Console.Error.WriteLine("usage: scenepeer.exe write FILE PICTURE | same A B");
        return 2;
    }
}
