// Drawing documents: their files whole after any save, refused files, edits that count, printing.
#include "drawing/drawing_document.h"

#include "platform/appkit/services/document_controller.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/printing.h"
#include "platform/appkit/services/undo_manager.h"
#include "support/environment.h"
#include "support/kill_at_steps.h"
#include "support/timed_drawing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace {

namespace fs = std::filesystem;
using timeddrawing::addTimed;
using timeddrawing::filledShape;
using timeddrawing::summary;

CFRef<CFURLRef> fileURL(const fs::path& path)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path.string()));
    return CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false));
}

class DrawingDocuments : public testing::Test {
protected:
    DrawingDocuments()
    {
        std::string pattern = (fs::temp_directory_path() / "quillmatch-drawing-documents-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    ~DrawingDocuments() override { fs::remove_all(folder_); }

    // A document whose drawing has a red box from 1 s to 3 s, a temporary box, and the values given.
    static CFRef<KQDrawingDocument*> filledDocument(CGSize size, double duration)
    {
        auto document = CFRef<KQDrawingDocument*>::adopt(new KQDrawingDocument);
        KQDrawing* drawing = document->drawing();
        drawing->setSize(size);
        drawing->setDuration(duration);
        drawing->setMaintainAspectRatio(false);
        const auto blue = CFRef<ZBColor*>::adopt(ZBColor::blueColor());
        drawing->backgroundFill()->setFillColor(blue.get());
        const auto box = filledShape(CGRectMake(10, 10, 40, 30), 1, 0, 0);
        addTimed(drawing, box.get(), 1, 2);
        const auto temporary = filledShape(CGRectMake(60, 10, 10, 10), 0, 1, 0);
        drawing->addTemporaryUserNotTimedDrawingObject(temporary.get());
        return document;
    }

    // The document read from the file; null when reading failed.
    static CFRef<KQDrawingDocument*> reopened(const fs::path& file)
    {
        auto document = CFRef<KQDrawingDocument*>::adopt(new KQDrawingDocument);
        CFErrorRef error = nullptr;
        if (!document->readFromURL_ofType_error(fileURL(file).get(), KQDrawingDocumentType, &error)) {
            if (error)
                CFRelease(error);
            return {};
        }
        return document;
    }

    NSAutoreleasePool pool_;
    fs::path folder_;
};

TEST_F(DrawingDocuments, ASavedDrawingReopensWithItsValuesAndObjectsButNoTemporaries)
{
    const auto document = filledDocument(CGSizeMake(1280, 720), 12);
    const fs::path file = folder_ / "match.qmdrawing";
    ASSERT_TRUE(document->saveToURL_ofType_forSaveOperation(fileURL(file).get(), KQDrawingDocumentType, NSSaveOperation));
    EXPECT_FALSE(document->isDocumentEdited());

    const auto read = reopened(file);
    ASSERT_TRUE(read);
    KQDrawing* drawing = read->drawing();
    EXPECT_EQ(CFArrayGetCount(drawing->drawingObjects()), 1) << "the temporary object is not saved";
    EXPECT_EQ(summary(drawing), "1280x720 12 0 [10,10,40,30 1+2]");
    double blue = 0;
    drawing->backgroundFill()->fillColor()->getRed_green_blue_alpha(nullptr, nullptr, &blue, nullptr);
    EXPECT_EQ(blue, 1);
}

TEST_F(DrawingDocuments, FilesThatAreNoDrawingAreRefusedAndLeaveTheDrawing)
{
    const auto document = filledDocument(CGSizeMake(800, 600), 5);
    KQDrawing* before = document->drawing();
    const std::string values = summary(before);
    const auto string = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(CFSTR("drawing"), nullptr));
    const auto text = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>("not an archive"), 14));
    const auto empty = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, nullptr, 0));
    for (CFDataRef data : {empty.get(), text.get(), string.get()}) {
        CFErrorRef error = nullptr;
        EXPECT_FALSE(document->readFromData_ofType_error(data, KQDrawingDocumentType, &error));
        ASSERT_NE(error, nullptr);
        CFRelease(error);
        EXPECT_EQ(document->drawing(), before);
        EXPECT_EQ(summary(document->drawing()), values);
    }
    CFErrorRef error = nullptr;
    EXPECT_FALSE(document->readFromData_ofType_error(string.get(), CFSTR("OtherType"), &error)) << "a wrong type";
    const auto refused = CFRef<CFDataRef>::adopt(document->dataOfType_error(CFSTR("OtherType"), nullptr));
    EXPECT_FALSE(refused);
}

TEST_F(DrawingDocuments, AKilledSaveLeavesTheOldFileOrTheNewOneWhole)
{
    const fs::path file = folder_ / "killed.qmdrawing";
    const auto old = filledDocument(CGSizeMake(640, 480), 4);
    ASSERT_TRUE(old->saveToURL_ofType_forSaveOperation(fileURL(file).get(), KQDrawingDocumentType, NSSaveOperation));
    const auto replacement = filledDocument(CGSizeMake(1920, 1080), 9);
    const unsigned steps = testsupport::killAtEveryStep(
        [&] {
            return replacement->saveToURL_ofType_forSaveOperation(fileURL(file).get(), KQDrawingDocumentType,
                                                                  NSSaveOperation);
        },
        [&](unsigned killedAt) {
            const auto read = reopened(file);
            ASSERT_TRUE(read) << "the file is whole";
            const std::string size = summary(read->drawing()).substr(0, summary(read->drawing()).find(' '));
            if (killedAt == 0)
                EXPECT_EQ(size, "1920x1080");
            else
                EXPECT_TRUE(size == "640x480" || size == "1920x1080") << size;
        });
    EXPECT_GT(steps, 1u);
}

TEST_F(DrawingDocuments, SizeAspectDurationAndUndoableEditsMarkTheDocumentEdited)
{
    struct Case {
        const char* what;
        void (*change)(KQDrawing*);
    } cases[] = {
        {"size", [](KQDrawing* d) { d->setSize(CGSizeMake(300, 200)); }},
        {"aspect", [](KQDrawing* d) { d->setMaintainAspectRatio(!d->maintainAspectRatio()); }},
        {"duration", [](KQDrawing* d) { d->setDuration(7); }},
    };
    for (const Case& c : cases) {
        const auto document = CFRef<KQDrawingDocument*>::adopt(new KQDrawingDocument);
        EXPECT_FALSE(document->isDocumentEdited()) << c.what;
        c.change(document->drawing());
        EXPECT_TRUE(document->isDocumentEdited()) << c.what;
    }
    const auto document = CFRef<KQDrawingDocument*>::adopt(new KQDrawingDocument);
    EXPECT_EQ(document->drawing()->undoManager(), document->undoManager()) << "edits with undo count as changes";
}

TEST_F(DrawingDocuments, PrintingPutsThePictureOnOnePage)
{
    const auto document = filledDocument(CGSizeMake(640, 360), 4);
    document->makeWindowControllers();
    const fs::path pdf = folder_ / "drawing.pdf";
    platform::setPrintDialog([&](platform::PrintDialogChoice& choice) {
        choice.pdfFile = pdf.string();
        return true;
    });
    EXPECT_TRUE(document->printDocument());
    platform::setPrintDialog([](platform::PrintDialogChoice&) { return false; });   // the tests' cancelling dialog
    ASSERT_TRUE(fs::exists(pdf));
    const std::string info = testsupport::commandOutput("pdfinfo '" + pdf.string() + "'");
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +1\n"))) << info;
    EXPECT_NE(testsupport::commandOutput("pdfimages -list '" + pdf.string() + "'").find("image"), std::string::npos)
        << "the drawing's picture is on the page";
    document->close();
}

}  // namespace
