// Records the peer (mono's BinaryFormatter) wrote, backed up and restored into an empty folder,
// still deserialize in the peer to the objects it wrote.
#include "BackupFixture.h"

#include <fstream>
#include <sstream>
#include <variant>

namespace bb::backup::test {
namespace {

TEST_F(BackupTest, PeerRecordsRestoredFromABackupStillReadInThePeer) {
    const fs::path peer = dir("peer"), data = dir("data"), to = dir("to"), verify = dir("verify");
    const std::string gen = std::string(BB_MONO) + " " + BB_PEER_EXE + " gen '" + peer.string() + "' 20250103 60";
    ASSERT_EQ(std::system(gen.c_str()), 0);

    // Each peer file into the folder of its kind, in the peer's order.
    std::map<std::string, std::vector<std::string>> names;  // folder -> peer names by number
    std::ifstream manifest(peer / "manifest.txt");
    for (std::string line; std::getline(manifest, line);) {
        const std::string name = line.substr(0, line.find(' '));
        const Bytes bytes = *files::readAll(peer / (name + ".bin"));
        auto record = decodeAny(bytes, {.whole = true});
        ASSERT_TRUE(record) << name;
        const char* folder = std::holds_alternative<ASaveData>(*record)   ? "Avatar"
                             : std::holds_alternative<SSaveData>(*record) ? "Scene"
                                                                          : "Movie";
        auto& list = names[folder];
        put(data / folder / std::to_string(list.size()), bytes);
        list.push_back(name);
    }
    ASSERT_TRUE(write(data, m_dir / "b.zip"));
    const auto report = restore(to, m_dir / "b.zip");
    ASSERT_NE(report.outcome, RestoreReport::Outcome::Refused);

    // The restored files take 0, 1, … in order, passing over what the restore left out: the
    // peer's random records whose pictures are no PNG files, which the app's lists set aside too.
    std::set<std::string> leftOut;
    for (const auto& p : report.damaged) {
        EXPECT_TRUE(p.why.starts_with("cannot be used: ")) << p.describe();
        leftOut.insert(p.entry);
    }
    std::ofstream list(verify / "manifest.txt");
    int verified = 0;
    for (const auto& [folder, peerNames] : names) {
        int number = 0;
        for (std::size_t k = 0; k < peerNames.size(); ++k) {
            if (leftOut.count(folder + " " + std::to_string(k))) continue;
            const Bytes restored = *files::readAll(to / folder / std::to_string(number++));
            EXPECT_EQ(restored, *files::readAll(data / folder / std::to_string(k))) << peerNames[k];
            put(verify / (peerNames[k] + ".ours"), restored);
            fs::copy_file(peer / (peerNames[k] + ".json"), verify / (peerNames[k] + ".json"));
            list << peerNames[k] << "\n";
            ++verified;
        }
    }
    list.close();
    EXPECT_GE(verified, 10) << "only " << verified << " of the peer's records were restored";
    const std::string check = std::string(BB_MONO) + " " + BB_PEER_EXE + " verify '" + verify.string() + "' > '" +
                              (m_dir / "verify.txt").string() + "'";
    EXPECT_EQ(std::system(check.c_str()), 0) << text(*files::readAll(m_dir / "verify.txt"));
}

} // namespace
} // namespace bb::backup::test
