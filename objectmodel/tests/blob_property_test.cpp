/*
 * Tests properties that hold raw bytes and the image form built on them. The blob tests follow
 * bytes through the setter, undo, copying and tagged values, with the undo count showing which
 * paths record a change. The image tests store a graphic as a four-byte class index followed by
 * its encoded data and rebuild it from those bytes, including damaged ones. A new host and object
 * manager are made for each test.
 */
#include "objectmodel/blob_property.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objectmodel/object_manager.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/property_keys.h"

namespace vrk::objectmodel {
namespace {

class TBlobHost : public TVrkObservableObject {
  VRK_CLASS(TBlobHost)
 public:
  explicit TBlobHost(TVrkObjectManager* manager) : TVrkObservableObject(manager) {}

  static inline const TProperty<TIPBlob> Data{"Data"};
  static inline const TProperty<TIPImage> Picture{"Picture"};
  VRK_PROPERTIES(Data, Picture)
};

using TBytes = std::vector<std::uint8_t>;

class BlobPropertyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FHost = VrkNew<TBlobHost>(&FManager);
    // Makes the undo counts in the tests start from zero, whatever creating the host recorded.
    FManager.ClearRevertStacks();
  }
  TIPBlob& Data() { return FHost->Property(TBlobHost::Data); }
  TIPImage& Picture() { return FHost->Property(TBlobHost::Picture); }

  // Declared before the host so that it is destroyed after it: members are destroyed in reverse
  // order, and the host was created with a pointer to this manager.
  TVrkObjectManager FManager;
  TVrkOwned<TBlobHost> FHost;
};

TEST_F(BlobPropertyTest, SetterRecordsOnlyRealChangesAndNoneEmpties) {
  const TBytesStream stream(TBytes{1, 2, 3});
  Data().SetValue(&stream);
  EXPECT_EQ(Data().Bytes(), (TBytes{1, 2, 3}));
  ASSERT_EQ(FManager.UndoCount(), 1);
  EXPECT_EQ(FManager.GetUndoName(0), "Set BlobHost_1.Data to \"\"");
  EXPECT_FALSE(Data().Initialized());

  const TBytesStream same(TBytes{1, 2, 3});
  Data().SetValue(&same);
  // Passing the property's own stream must neither lose the bytes nor add an undo entry.
  Data().SetValue(&Data().Value());
  EXPECT_EQ(FManager.UndoCount(), 1);

  Data().SetValue(nullptr);
  EXPECT_TRUE(Data().IsEmpty());
  EXPECT_EQ(FManager.UndoCount(), 2);
  Data().SetValue(nullptr);  // empty already
  EXPECT_EQ(FManager.UndoCount(), 2);

  // Takes back the emptying, the latest entry, so the three bytes of the first set return.
  FManager.Undo();
  EXPECT_EQ(Data().Bytes(), (TBytes{1, 2, 3}));
}

TEST_F(BlobPropertyTest, CopyLeavesExactlyTheSourceBytesAndTagsCarryTheStream) {
  auto other = VrkNew<TBlobHost>(nullptr);
  auto* source = &other->Property(TBlobHost::Data);
  source->SetBytes(TBytes{9, 8});
  // The target starts longer than the source. A copy that overwrote without truncating would leave
  // 9, 8, 3, 4, 5.
  Data().SetBytes(TBytes{1, 2, 3, 4, 5});
  Data().Assign(*source);
  EXPECT_EQ(Data().Bytes(), (TBytes{9, 8}));
  EXPECT_TRUE(Data().HasSameValueAs(*source));

  TVarRec tag;
  ASSERT_TRUE(source->SaveValue(tag));
  EXPECT_EQ(VarRecAsObject(tag), &source->Value());  // the property's own stream
  const TBytesStream longer(TBytes{9, 8, 7});
  EXPECT_EQ(Data().CompareValues(tag, ObjectVarRec(const_cast<TBytesStream*>(&source->Value()))), 0);
  // With a common start the shorter stream sorts first: 9, 8 comes before 9, 8, 7.
  EXPECT_LT(Data().CompareValues(tag, ObjectVarRec(const_cast<TBytesStream*>(&longer))), 0);
  EXPECT_NE(Data().CompareValues(tag, ObjectVarRec(nullptr)), 0);
  // Neither side supplies a stream here, a nil object and an integer, and two such values count as
  // equal.
  EXPECT_EQ(Data().CompareValues(ObjectVarRec(nullptr), IntegerVarRec(3)), 0);

  FManager.ClearRevertStacks();
  EXPECT_TRUE(Data().LoadValue(ObjectVarRec(const_cast<TBytesStream*>(&longer))));
  EXPECT_EQ(Data().Bytes(), (TBytes{9, 8, 7}));
  EXPECT_EQ(FManager.UndoCount(), 0);  // loading records nothing
  EXPECT_FALSE(Data().LoadValue(IntegerVarRec(1)));
  // The object tag alone is not enough: the host is an object but no byte stream, so loading is
  // refused.
  EXPECT_FALSE(Data().LoadValue(ObjectVarRec(FHost.get())));
}

TEST_F(BlobPropertyTest, ImageStoresTheClassIndexAndRebuildsTheGraphic) {
  EXPECT_EQ(Picture().GetNewGraphic(), nullptr);  // empty: none, no error

  TPngGraphic png;
  png.SetImage(TRasterImage::Filled(7, 5, 0x10203040));
  Picture().LoadFromGraphic(&png);
  // An assertion, not an expectation, because the iterator ranges below reach eight bytes into the
  // data.
  ASSERT_GE(Picture().Bytes().size(), 12u);
  // The index is stored little-endian in bytes 0 to 3, and the PNG signature follows directly at
  // byte 4.
  EXPECT_EQ(TBytes(Picture().Bytes().begin(), Picture().Bytes().begin() + 4), (TBytes{3, 0, 0, 0}));
  EXPECT_EQ(TBytes(Picture().Bytes().begin() + 4, Picture().Bytes().begin() + 8), (TBytes{0x89, 'P', 'N', 'G'}));
  std::unique_ptr<TGraphic> back = Picture().GetNewGraphic();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GraphicClass(), TPngGraphic::StaticClass());
  EXPECT_EQ(back->Width(), 7);
  EXPECT_EQ(back->Height(), 5);
  // PNG is lossless, so the pixels must match exactly. The loop below compares class and width,
  // since JPEG need not preserve pixels.
  EXPECT_EQ(dynamic_cast<TPngGraphic&>(*back).Image(), png.Image());

  struct Case {
    TRasterGraphic* graphic;
    std::uint8_t index;
  };
  TBitmapGraphic bmp;
  bmp.SetImage(TRasterImage::Filled(3, 2, 0xFF0000FF));
  TJpegGraphic jpeg;
  jpeg.SetImage(TRasterImage::Filled(16, 8, 0x808080FF));
  for (const Case& c : {Case{&bmp, 0}, Case{&jpeg, 2}}) {
    Picture().LoadFromGraphic(c.graphic);
    // One byte suffices for the comparison, since the indices 0 and 2 fit in the low byte.
    EXPECT_EQ(Picture().Bytes()[0], c.index);
    auto rebuilt = Picture().GetNewGraphic();
    EXPECT_EQ(rebuilt->GraphicClass(), c.graphic->GraphicClass());
    EXPECT_EQ(rebuilt->Width(), c.graphic->Width());
  }

  Picture().LoadFromGraphic(nullptr);
  EXPECT_TRUE(Picture().IsEmpty());
}

// Two failures are told apart by exception type: an index that cannot be resolved raises
// EIPImageException, while a valid index with undecodable data lets the codec's own error through.
TEST_F(BlobPropertyTest, InvalidImageBytesAreReported) {
  struct Case {
    TBytes bytes;
    bool invalidIndex;
  };
  const std::vector<Case> cases = {
      {{7, 0, 0, 0, 1, 2}, true},        // index 7 is no registered class
      {{0xFF, 0xFF, 0xFF, 0xFF}, true},  // -1: an unregistered class was stored
      {{3, 0}, true},                    // too short for an index
      {{3, 0, 0, 0, 1, 2, 3}, false},    // PNG index, damaged PNG data
  };
  for (const Case& c : cases) {
    Picture().SetBytes(c.bytes);
    try {
      (void)Picture().GetNewGraphic();
      // Reached when nothing was thrown. ADD_FAILURE does not leave the test, so the remaining
      // cases still run.
      ADD_FAILURE() << "no error";
    } catch (const EIPImageException& e) {
      EXPECT_TRUE(c.invalidIndex);
      EXPECT_STREQ(e.what(), "Image data cannot be converted to a graphic. The binary data is invalid.");
    } catch (const EImageCodecError& e) {
      EXPECT_FALSE(c.invalidIndex) << e.what();
    }
  }
}

}  // namespace
}  // namespace vrk::objectmodel
