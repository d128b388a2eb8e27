// The window of a program whose drawing part is not installed: this test
// program links no drawing code and none lies beside it. A text watermark
// is refused with the message that says what is missing.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/catalog.h"
#include "core/job.h"
#include "core/settings.h"
#include "engine/drawing.h"
#include "gui/input_folders.h"
#include "gui/main_window.h"
#include "gui_test_support.h"

namespace tarvik {

class DrawingMissingTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        test::PrepareWindowTest();
        QVERIFY2(!DrawingAvailable(), "the drawing part was found; the case would show nothing");
        photo_ = test::MakeFolder("photos") + "photo.jpg";
        QVERIFY(test::WritePhoto(photo_, 64, 48));
    }

    void textWatermarkNamesTheMissingPart() {
        ResetSettings(false);
        ResetJob();
        const std::string out = test::MakeFolder("out");
        Settings.Watermark.DoWatermark = 1;
        Settings.Watermark.Font = "Arial";
        MainWindow window;
        window.Finish();
        const MainControls& c = window.Controls();
        c.InputFileBox->setText(QString::fromStdString(photo_));
        Settings.File.RecentOutFolders = out;
        Job.OutputFolder = out;
        RefreshOutputFolderBox(c);

        QStringList seen;
        test::ModalAnswerer answerer({test::AnswerMessageBox(QMessageBox::Ok, &seen)});
        QTest::mouseClick(window.ConvertButton(), Qt::LeftButton);
        TARVIK_VERIFY_ANSWERED(answerer);
        QCOMPARE(seen,
                 QStringList{QString::fromStdString(CatalogText("Console", "Drawing missing"))});
        QCOMPARE(seen.front(), QString("The drawing part of the program is not installed"));
        QVERIFY(!test::Exists(out + "photo.bmp"));
    }

  private:
    std::string photo_;
};

}  // namespace tarvik

TARVIK_GUI_TEST_MAIN(tarvik::DrawingMissingTest, "drawing-missing")
#include "drawing_missing_test.moc"
