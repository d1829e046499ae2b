/*
 * Draws the whole set of pictures once, in the constructor, and keeps each beside its file name
 * for lookup or for writing to disk. The name does double duty: it is the lookup key, and its
 * ending picks the file format.
 */
#include "ImageSet.h"

#include "InterfaceArt.h"
#include "JpegWriter.h"
#include "ScreenArt.h"
#include "SpriteArt.h"
#include "TerrainArt.h"
#include "TowerArt.h"

#include <stdexcept>

// Entries are built as temporaries and moved in, because an Image can't be copied. Lookup compares
// names exactly, so the mixed upper and lower case of the extensions matters to callers.
ImageSet::ImageSet() {
    m_entries.push_back({"QuoltDefense_grunts.PNG", drawGruntSheet()});
    m_entries.push_back({"QuoltDefense_explosions_64.png", drawExplosionSheet()});
    m_entries.push_back({"QuoltDefence_projectile.PNG", drawProjectile()});
    m_entries.push_back({"QuoltTower_back_128.PNG", drawTowerBack()});
    m_entries.push_back({"QuoltTower_water_128.PNG", drawTowerWater()});
    m_entries.push_back({"QuoltTower_front_128.PNG", drawTowerFront()});
    m_entries.push_back({"WaterTurret_64x64.PNG", drawTurret()});
    m_entries.push_back({"TurretIcon_64.png", drawTurretIcon()});
    m_entries.push_back({"tileSet_v2_32x32.png", drawTileAtlas()});
    m_entries.push_back({"WeaponPanel_128x256.png", drawWeaponPanel()});
    m_entries.push_back({"BottleGauge_128x1024.png", drawBottleGauge()});
    m_entries.push_back({"BottleContent_128x1024.png", drawBottleContent()});
    m_entries.push_back({"MoneyPanel_512x256.png", drawMoneyPanel()});
    m_entries.push_back({"Numbers_320x64.png", drawDigitStrip()});
    m_entries.push_back({"DollarSign_64.png", drawDollarSign()});
    m_entries.push_back({"EndRoundPanel_1024.png", drawEndRoundPanel()});
    m_entries.push_back({"BlueCircle_512.png", drawChartDisc(false)});
    m_entries.push_back({"RedCircle_512.png", drawChartDisc(true)});
    m_entries.push_back({"SkinCircle_512.png", drawChartSkin()});
    m_entries.push_back({"WavePanel_512x256.png", drawWavePanel()});
    m_entries.push_back({"PressRToRestart_1024x256.png", drawRestartBanner()});
    m_entries.push_back({"TitleScreen.jpg", drawTitleScreen()});
    m_entries.push_back({"PauseButton_64.png", drawPauseButton()});
}

// The returned reference points into the set, so it must not outlive it. An unknown name throws
// instead of yielding an empty picture.
const Image& ImageSet::get(const std::string& file) const {
    for (const Entry& e : m_entries)
        if (e.file == file) return e.image;
    throw std::runtime_error("no picture named " + file);
}

void ImageSet::writeTo(const std::string& folder) const {
    for (const Entry& e : m_entries) {
        const std::string path = folder + "/" + e.file;
        // The length test keeps size() - 4 from wrapping below zero on short names. Only
        // lower-case ".jpg" matches; other endings are written as PNG.
        if (e.file.size() > 4 && e.file.compare(e.file.size() - 4, 4, ".jpg") == 0)
            writeJpeg(e.image, path, 92);
        else
            e.image.writePng(path);
    }
}
