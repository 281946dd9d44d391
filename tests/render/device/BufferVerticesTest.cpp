/*
 * Checks vertex memory at three levels: one buffer object, the device's pools chosen by vertex
 * format, and shared buffers that hold several static meshes. The tests run on the recording
 * backend, so they judge the code by its return values (0 done, 1 refused) and by the text of the
 * calls that reached the backend. Data follows one path throughout: lock, write, unlock, then draw
 * from the backend buffer that the unlock hands out. Shared buffers are counted, so a test returns
 * one reference for each mesh it placed. A grouping lasts from EmpezarAgrupacion to
 * TerminarAgrupacion, and meshes are packed together between the two.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/render/device/RenderDeviceGrabado.h"

namespace {

using plat::gfxerr::Ok;

class VertexBufferTest : public RenderDeviceGrabado {
protected:
    // The base is set up before Iniciar, so a test body can use device and sistema at once.
    void SetUp() override {
        RenderDeviceGrabado::SetUp();
        Iniciar();
    }

    // Room for a mesh; the test fails when there is none.
    TBufferCompartido* Compartido(uint32_t numVertices, uint32_t formato, uint32_t* inicio) {
        // EXPECT is used below because ASSERT leaves with a bare return, which a function with a
        // result cannot do. After a failure the test goes on with whatever pointer came back, null
        // if nothing was written.
        TBufferCompartido* compartido = nullptr;
        EXPECT_EQ(device.CrearBufferCompartido(numVertices, formato, &compartido, inicio), 0);
        return compartido;
    }
};

TEST_F(VertexBufferTest, FormatSizesFollowTheTable) {
    // The sizes add up by bits: 0x12 takes 24 bytes, 0x40 adds 4 (0x52 is 28), 0x100 adds 8 (0x152
    // is 36) and 0x200 adds 16 (0x252 is 44). The last two formats are not in the table and give
    // 0, not a computed size.
    const struct {
        uint32_t formato, bytes;
    } casos[] = {{0x12, 24},  {0x42, 16},  {0x44, 20},  {0x52, 28},  {0x102, 20},
                 {0x112, 32}, {0x142, 24}, {0x144, 28}, {0x152, 36}, {0x212, 40},
                 {0x242, 32}, {0x244, 36}, {0x252, 44}, {0x2, 0},    {0x146, 0}};
    for (const auto& caso : casos) {
        EXPECT_EQ(TamanoVertice(caso.formato), caso.bytes) << std::hex << caso.formato;
        // The device's own rule agrees wherever the table has a size.
        if (caso.bytes != 0) {
            EXPECT_EQ(plat::VertexSize(caso.formato), caso.bytes) << std::hex << caso.formato;
        }
    }
}

TEST_F(VertexBufferTest, CreationFlagsChooseMemoryAndWriteOnly) {
    // The two flags act independently: kBufferLectura takes 0x10000 away and kBufferMemoriaSistema
    // adds 0x800, so both together leave 0x800 alone.
    const struct {
        uint32_t flags;
        const char* caps;
    } casos[] = {{0, "0x10000"}, {kBufferMemoriaSistema, "0x10800"},
                 {kBufferLectura, "0x0"}, {kBufferMemoriaSistema | kBufferLectura, "0x800"}};
    for (const auto& caso : casos) {
        // The whole log is compared below, so it must hold nothing from the previous case. This
        // also proves that Crear makes a single backend call.
        VaciarLog();
        CBufferVertices buffer;
        ASSERT_EQ(buffer.Crear(sistema.get(), device.DarDispositivo(), 10, kFormatoModelo,
                               caso.flags),
                  0);
        EXPECT_EQ(Log(), std::vector<std::string>{std::string("CreateVertexBuffer 0x152 10 ") +
                                                  caso.caps});
        EXPECT_EQ(buffer.DarTamanoVertice(), 36u);
    }
}

TEST_F(VertexBufferTest, BufferLocksOnceAtATime) {
    CBufferVertices buffer;
    ASSERT_EQ(buffer.Crear(sistema.get(), device.DarDispositivo(), 4, kFormatoPantalla, 1), 0);
    void* datos = nullptr;
    // Unlocking a buffer that is not locked is refused, not ignored.
    EXPECT_EQ(buffer.Desbloquear(), 1);
    ASSERT_EQ(buffer.Bloquear(0, &datos), 0);
    void* otra = nullptr;
    // The second lock fails without giving an address, and the first one stays in force until
    // Desbloquear.
    EXPECT_EQ(buffer.Bloquear(0, &otra), 1);
    EXPECT_EQ(otra, nullptr);
    EXPECT_TRUE(buffer.IsBloqueado());
    EXPECT_EQ(buffer.Desbloquear(), 0);
    EXPECT_EQ(buffer.Optimizar(), 0);

    // Liberar drops the backend buffer but keeps its description. That is why Recrear needs just
    // the system and the device, and why the 4 vertices and their format come back.
    buffer.Liberar();
    EXPECT_EQ(buffer.Bloquear(0, &datos), 1);
    ASSERT_EQ(buffer.Recrear(sistema.get(), device.DarDispositivo()), 0);
    EXPECT_EQ(buffer.DarNumVertices(), 4u);
    EXPECT_EQ(buffer.DarFormato(), kFormatoPantalla);
}

TEST_F(VertexBufferTest, FailedCreationIsReported) {
    // Crear does not pass the backend's code on: it answers 1 and leaves the object without a
    // buffer.
    plat::RecordingGfx::Fail("CreateVertexBuffer", plat::gfxerr::OutOfVideoMemory);
    CBufferVertices buffer;
    EXPECT_EQ(buffer.Crear(sistema.get(), device.DarDispositivo(), 4, kFormatoPantalla, 1), 1);
    EXPECT_FALSE(buffer.IsCreado());
    EXPECT_EQ(buffer.DarBuffer(), nullptr);
}

TEST_F(VertexBufferTest, PoolLockFitsItsBufferAndRefusesMore) {
    void* datos = nullptr;
    CBufferVertices* buffer = nullptr;
    // 2000 vertices of 36 bytes make 72000 writable bytes, the most this pool gives in one lock.
    ASSERT_EQ(device.BloquearVertices(kFormatoModelo, 2000, &datos, &buffer), 0);
    ASSERT_NE(datos, nullptr);
    // The whole buffer is writable.
    std::memset(datos, 0x5A, 2000 * 36);
    plat::GfxVertexBuffer* salida = nullptr;
    ASSERT_EQ(device.DesbloquearVertices(buffer, &salida), 0);
    EXPECT_EQ(salida, buffer->DarBuffer());

    // One vertex too many is refused outright, not cut down to what fits. kFormatoXyzNormal is
    // refused even for a single vertex, as no pool serves that format.
    EXPECT_EQ(device.BloquearVertices(kFormatoModelo, 2001, &datos, &buffer), 1);
    EXPECT_EQ(device.BloquearVertices(kFormatoXyzNormal, 1, &datos, &buffer), 1);
    EXPECT_EQ(device.DarBufferVertices(kFormatoXyzNormal, &salida), 1);
}

TEST_F(VertexBufferTest, PoolHandsOutItsOneBufferEachTime) {
    void* datos = nullptr;
    CBufferVertices* primero = nullptr;
    ASSERT_EQ(device.BloquearVertices(kFormatoPantalla, 4, &datos, &primero), 0);
    CBufferVertices* segundo = nullptr;
    // Still locked: the pool's one buffer cannot be handed out again.
    EXPECT_EQ(device.BloquearVertices(kFormatoPantalla, 4, &datos, &segundo), 1);
    plat::GfxVertexBuffer* salida = nullptr;
    ASSERT_EQ(device.DesbloquearVertices(primero, &salida), 0);
    ASSERT_EQ(device.BloquearVertices(kFormatoPantalla, 4, &datos, &segundo), 0);
    EXPECT_EQ(segundo, primero);
    ASSERT_EQ(device.DesbloquearVertices(segundo, &salida), 0);
    // A buffer can also be fetched without locking it. With one buffer in the pool, it is the one
    // just unlocked.
    plat::GfxVertexBuffer* sinBloquear = nullptr;
    ASSERT_EQ(device.DarBufferVertices(kFormatoPantalla, &sinBloquear), 0);
    EXPECT_EQ(sinBloquear, salida);
}

TEST_F(VertexBufferTest, QuadIndicesMakeTwoTrianglesOfEachFour) {
    // 24000 indices are 4000 quads of 6. They reach vertex 15999, which fits in 16 bits. The count
    // is asserted first because the reads below run to the end of the table.
    ASSERT_EQ(device.DarNumIndicesQuads(), 24000);
    const uint16_t* indices = device.DarIndicesQuads();
    const std::vector<uint16_t> primeros(indices, indices + 12);
    EXPECT_EQ(primeros, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    // Quad n uses vertices 4n to 4n+3 and starts at index 6n. The last is n = 3999, so vertex
    // 15996 and index 23994.
    const std::vector<uint16_t> ultimos(indices + 23994, indices + 24000);
    EXPECT_EQ(ultimos, (std::vector<uint16_t>{15996, 15997, 15998, 15996, 15998, 15999}));
}

TEST_F(VertexBufferTest, QuadsDrawFromThePoolWithTheIndexTable) {
    void* datos = nullptr;
    CBufferVertices* buffer = nullptr;
    // Eight vertices are two quads, so the draw below takes the first 12 entries of the index
    // table.
    ASSERT_EQ(device.BloquearVertices(kFormatoPantalla, 8, &datos, &buffer), 0);
    auto* vertices = static_cast<TVerticePantalla*>(datos);
    for (int i = 0; i < 8; ++i) {
        vertices[i] = TVerticePantalla{float(i), float(i), 0.0f, 1.0f, 0xFFFFFFFFu, 0.0f, 0.0f};
    }
    plat::GfxVertexBuffer* salida = nullptr;
    // The lock must end before the draw, and salida is the backend buffer the draw call needs.
    ASSERT_EQ(device.DesbloquearVertices(buffer, &salida), 0);
    ASSERT_EQ(device.BeginScene(), 0);
    EXPECT_EQ(device.DarDispositivo()->DrawIndexedPrimitiveVB(plat::Primitive::TriangleList,
                                                              *salida, 0, 8,
                                                              device.DarIndicesQuads(), 12, 0),
              Ok);
    ASSERT_EQ(device.EndScene(), 0);
}

TEST_F(VertexBufferTest, GroupingPacksMeshesIntoSharedBuffers) {
    device.EmpezarAgrupacion();
    VaciarLog();
    // 99 is no valid answer here, so a start of 0 proves that the call wrote it.
    uint32_t inicio1 = 99, inicio2 = 99, inicio3 = 99, inicio4 = 99, inicio5 = 99;
    // The first two meshes fill 2000 of a buffer's 3000 vertices. The third would need 3500, so it
    // opens a new one. 5000 exceeds the usual size and gets a buffer of its own length, and
    // another vertex format never shares.
    TBufferCompartido* primero = Compartido(1000, kFormatoModelo, &inicio1);
    TBufferCompartido* segundo = Compartido(1000, kFormatoModelo, &inicio2);
    TBufferCompartido* tercero = Compartido(1500, kFormatoModelo, &inicio3);
    TBufferCompartido* grande = Compartido(5000, kFormatoModelo, &inicio4);
    TBufferCompartido* otroFormato = Compartido(10, kFormatoXyzNormal, &inicio5);
    // True has the group's buffers optimized: four calls for five meshes, since two share one.
    device.TerminarAgrupacion(true);

    EXPECT_EQ(segundo, primero);
    EXPECT_EQ(inicio1, 0u);
    EXPECT_EQ(inicio2, 1000u);
    EXPECT_EQ(primero->referencias, 2u);
    EXPECT_EQ(primero->usados, 2000u);
    EXPECT_NE(tercero, primero);
    EXPECT_EQ(inicio3, 0u);
    EXPECT_EQ(grande->buffer.DarNumVertices(), 5000u);
    EXPECT_NE(otroFormato, primero);
    // A T&L device keeps static meshes in its own memory, write-only.
    EXPECT_EQ(plat::RecordingGfx::Calls("CreateVertexBuffer"),
              (std::vector<std::string>{"CreateVertexBuffer 0x152 3000 0x10000",
                                        "CreateVertexBuffer 0x152 3000 0x10000",
                                        "CreateVertexBuffer 0x152 5000 0x10000",
                                        "CreateVertexBuffer 0x12 3000 0x10000"}));
    EXPECT_EQ(plat::RecordingGfx::Calls("Optimize").size(), 4u);

    // primero and segundo are the same pointer, so that buffer is released twice, matching its two
    // references.
    for (TBufferCompartido* compartido : {primero, segundo, tercero, grande, otroFormato}) {
        device.LiberarBufferCompartido(compartido);
    }
}

// Without a grouping there is no room kept for later meshes: 10 vertices get a buffer of 10, not
// of 3000.
TEST_F(VertexBufferTest, OutsideGroupingEachMeshGetsItsExactBuffer) {
    uint32_t inicio1 = 99, inicio2 = 99;
    TBufferCompartido* primero = Compartido(1000, kFormatoModelo, &inicio1);
    TBufferCompartido* segundo = Compartido(10, kFormatoModelo, &inicio2);
    EXPECT_NE(primero, segundo);
    EXPECT_EQ(inicio1, 0u);
    EXPECT_EQ(inicio2, 0u);
    EXPECT_EQ(primero->buffer.DarNumVertices(), 1000u);
    EXPECT_EQ(segundo->buffer.DarNumVertices(), 10u);
    device.LiberarBufferCompartido(primero);
    device.LiberarBufferCompartido(segundo);
}

TEST_F(VertexBufferTest, FailedSharedCreationGivesNone) {
    plat::RecordingGfx::Fail("CreateVertexBuffer", plat::gfxerr::OutOfMemory);
    // Both ways of creating, alone and within a grouping, must fail alike.
    for (bool agrupando : {false, true}) {
        if (agrupando) {
            device.EmpezarAgrupacion();
        }
        // A pointer that is not null, and must never be followed, shows that the failed call
        // itself writes null.
        TBufferCompartido* compartido = reinterpret_cast<TBufferCompartido*>(1);
        uint32_t inicio = 0;
        EXPECT_EQ(device.CrearBufferCompartido(100, kFormatoModelo, &compartido, &inicio), 1);
        EXPECT_EQ(compartido, nullptr);
    }
    device.TerminarAgrupacion(false);
}

TEST_F(VertexBufferTest, SharedBufferLivesUntilItsLastReference) {
    device.EmpezarAgrupacion();
    uint32_t inicio = 0;
    TBufferCompartido* compartido = Compartido(100, kFormatoModelo, &inicio);
    ASSERT_EQ(Compartido(100, kFormatoModelo, &inicio), compartido);
    device.TerminarAgrupacion(false);
    // False ends the grouping without optimizing, so the buffer can still be locked below.
    EXPECT_TRUE(plat::RecordingGfx::Calls("Optimize").empty());

    device.LiberarBufferCompartido(compartido);
    EXPECT_EQ(compartido->referencias, 1u);
    void* datos = nullptr;
    // One mesh has let go, yet the other's buffer must still work. After the next release the
    // pointer is dead.
    ASSERT_EQ(compartido->buffer.Bloquear(0, &datos), 0);
    ASSERT_EQ(compartido->buffer.Desbloquear(), 0);
    device.LiberarBufferCompartido(compartido);  // the last reference frees it
}

TEST_F(VertexBufferTest, SharedBufferComesBackEmptyAfterALoss) {
    uint32_t inicio = 0;
    TBufferCompartido* compartido = Compartido(50, kFormatoXyzNormalTex, &inicio);
    void* datos = nullptr;
    ASSERT_EQ(compartido->buffer.Bloquear(0, &datos), 0);
    // 50 vertices of 32 bytes. The fill is not zero, so the zeros read after the loss cannot be
    // mistaken for old contents.
    std::memset(datos, 0x7F, 50 * 32);
    ASSERT_EQ(compartido->buffer.Desbloquear(), 0);

    // The loss takes the backend buffer away, but the mesh's pointer to the shared buffer stays
    // good.
    device.Perder();
    EXPECT_EQ(compartido->buffer.DarBuffer(), nullptr);
    VaciarLog();
    ASSERT_EQ(device.Recrear(sistema.get(), plat::kGuidTnLHalDevice, destino), 0);
    // Shared buffers first, then the pools.
    const auto creados = plat::RecordingGfx::Calls("CreateVertexBuffer");
    // One shared buffer and seven from the pools.
    ASSERT_EQ(creados.size(), 8u);
    EXPECT_EQ(creados[0], "CreateVertexBuffer 0x112 50 0x10000");

    // Recreation restores the room and not the contents, so whoever owns the mesh has to write its
    // vertices again.
    ASSERT_EQ(compartido->buffer.Bloquear(0, &datos), 0);
    const auto* bytes = static_cast<const uint8_t*>(datos);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 50 * 32), std::vector<uint8_t>(50 * 32, 0));
    ASSERT_EQ(compartido->buffer.Desbloquear(), 0);
    device.LiberarBufferCompartido(compartido);
}

TEST_F(VertexBufferTest, PoolEndsWhenItsBuffersCannotBeMadeAgain) {
    CPoolVertices pool;
    // This pool has two buffers and hands them out in turn.
    ASSERT_EQ(pool.Init(sistema.get(), device.DarDispositivo(), kFormatoPantalla, 1, 2, 16), 0);
    void* datos = nullptr;
    CBufferVertices* a = nullptr;
    CBufferVertices* b = nullptr;
    CBufferVertices* c = nullptr;
    ASSERT_EQ(pool.Bloquear(&datos, &a), 0);
    ASSERT_EQ(pool.Bloquear(&datos, &b), 0);
    EXPECT_NE(a, b);
    plat::GfxVertexBuffer* salida = nullptr;
    // The turn comes back to a, so a must be unlocked before the third lock. b stays locked
    // meanwhile.
    ASSERT_EQ(pool.Desbloquear(a, &salida), 0);
    ASSERT_EQ(pool.Bloquear(&datos, &c), 0);  // round again to the first
    EXPECT_EQ(c, a);

    // Releasing the buffers leaves the pool itself initialized, so that RecrearBuffers can fill it
    // again. Until then it has nothing to give.
    pool.LiberarBuffers();
    EXPECT_TRUE(pool.IsInit());
    EXPECT_EQ(pool.DarBuffer(&salida), 1);
    plat::RecordingGfx::Fail("CreateVertexBuffer", plat::gfxerr::OutOfMemory);
    // A failed recreation ends the pool for good: IsInit turns false and later locks are refused.
    EXPECT_EQ(pool.RecrearBuffers(sistema.get(), device.DarDispositivo()), 1);
    EXPECT_FALSE(pool.IsInit());
    EXPECT_EQ(pool.Bloquear(&datos, &a), 1);
}

}  // namespace
