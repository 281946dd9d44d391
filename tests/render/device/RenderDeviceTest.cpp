/*
 * Drives the render device on the recording backend and compares the text and order of the calls
 * that reach it. Four groups of tests build on one fixture: the state cache, scenes, starting, and
 * loss with restore. The fixture's start empties the log, so a test that makes further setup calls
 * empties it again before the step it checks, and tests of the start itself call Init directly.
 * The loss tests add fake resources and fake services that write into one shared journal, which
 * shows how the device interleaves its calls to both.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "render/device/ServiciosRestauracion.h"
#include "render/device/Superficie.h"
#include "tests/render/device/RenderDeviceGrabado.h"

namespace {

using plat::gfxerr::Ok;

// Builds the log line of one render state with both numbers in decimal: R(27, 1) gives
// "SetRenderState 27 1". It has to match the recorder's text character for character.
std::string R(uint32_t estado, uint32_t valor) {
    return "SetRenderState " + std::to_string(estado) + " " + std::to_string(valor);
}

// Same for a texture stage, in the order stage, state, value: E(0, 17, 2) gives
// "SetTextureStageState 0 17 2".
std::string E(uint32_t etapa, uint32_t estado, uint32_t valor) {
    return "SetTextureStageState " + std::to_string(etapa) + " " + std::to_string(estado) + " " +
           std::to_string(valor);
}

// A texture as the state cache sees it: something with a surface to bind.
class TexturaFalsa : public CSuperficie {
public:
    // Keeps a share of the surface, so it stays alive as long as this fake does.
    explicit TexturaFalsa(std::shared_ptr<plat::GfxSurface> s) : superficie(std::move(s)) {}
    // Returns a reference to the member, so the result must not outlive this object.
    const std::shared_ptr<plat::GfxSurface>& DarSuperficie() override { return superficie; }

private:
    std::shared_ptr<plat::GfxSurface> superficie;
};

// The state calls of each group, as the log writes them.
const std::vector<std::string> kEtapasTextura = {
    E(0, 2, 2), E(0, 3, 0), E(0, 1, 4), E(0, 5, 2), E(0, 6, 0), E(0, 4, 4), E(1, 1, 1), E(1, 4, 1)};
// With two textures, stage 2 gets the closing pair (states 1 and 4 set to 1) that stage 1 gets in
// the one-texture group, so the closing pair sits on the first stage without a texture.
const std::vector<std::string> kEtapasDosTexturas = {
    E(0, 2, 2), E(0, 3, 0), E(0, 1, 4),  E(0, 6, 0), E(0, 4, 3), E(1, 2, 2),
    E(1, 3, 1), E(1, 1, 12), E(1, 5, 2), E(1, 4, 2), E(2, 1, 1), E(2, 4, 1)};
// Both filter groups touch stage 0 alone and write the same two states, 17 before 16. Flag 0x10000
// selects this one and 0x20000 the next.
const std::vector<std::string> kFiltroLineal = {E(0, 17, 2), E(0, 16, 2)};
const std::vector<std::string> kFiltroPunto = {E(0, 17, 1), E(0, 16, 1)};
// Flags 1, 8, 2 and 4 select the four blend groups from here down. The two that set state 27 to 0
// leave states 19 and 20 as they were, and this is the one group that sets state 14 to 1.
const std::vector<std::string> kMezclaOpaca = {R(27, 0), R(14, 1)};
const std::vector<std::string> kMezclaSinZ = {R(27, 0), R(14, 0)};
const std::vector<std::string> kMezclaAlfa = {R(27, 1), R(19, 5), R(20, 6), R(14, 0)};
const std::vector<std::string> kMezclaAditiva = {R(27, 1), R(19, 2), R(20, 2), R(14, 0)};
// Expected whenever a request is applied without flag 0x200000; states 24 and 25 are then left
// alone.
const std::vector<std::string> kSinAlfaTest = {R(15, 0)};
const std::vector<std::string> kAlfaTest = {R(15, 1), R(24, 0x80), R(25, 7)};
// Selected by flag 0x1000000, and wrap by 0x2000000. With neither flag no addressing call is
// expected.
const std::vector<std::string> kClamp = {E(0, 12, 3)};
const std::vector<std::string> kWrap = {E(0, 12, 1)};

// Joins the groups in the order given. That order matters because the tests compare whole vectors:
// Unir({kMezclaSinZ, kSinAlfaTest}) gives state 27, then 14, then 15.
std::vector<std::string> Unir(std::initializer_list<std::vector<std::string>> partes) {
    std::vector<std::string> todo;
    for (const auto& parte : partes) {
        todo.insert(todo.end(), parte.begin(), parte.end());
    }
    return todo;
}

// Textures of a request: 0 none, 1 and 2 the fixture's two textures.
struct Peticion {
    uint32_t flags;
    // The default lets {0x21} mean "flags 0x21 with the first texture", so a case without a
    // texture has to write the 0 itself, as {0x60, 0} does.
    int textura0 = 1;
    int textura1 = 0;
};

// One row of the table: what to request beforehand, what to request under test, and the calls that
// last request must make.
struct CasoEstado {
    const char* nombre;
    // Requests that bring the cache into the wanted state. Their own calls are dropped from the
    // log before the comparison.
    std::vector<Peticion> antes;
    Peticion peticion;
    // The calls the request makes, in order; "T1" and "T2" name the textures.
    std::vector<std::string> llamadas;
};

// Starts the device and gives it two small textures, with the state cache forgotten and the log
// empty, so the first request of a test has nothing cached to match.
class StateCacheTest : public RenderDeviceGrabado {
protected:
    void SetUp() override {
        RenderDeviceGrabado::SetUp();
        Iniciar();
        for (auto& textura : texturas) {
            textura = std::make_unique<TexturaFalsa>(
                CrearSuperficie(8, 8, plat::caps::Texture | plat::caps::SystemMemory));
        }
        // Comes before emptying the log because the reset unbinds both texture stages and those
        // calls are logged, as are the surface creations above.
        device.ReiniciarEstado();
        VaciarLog();
    }

    // Turns the texture numbers of the request into pointers; number 0 becomes a null pointer,
    // which asks for an unbound stage.
    void Poner(const Peticion& p) {
        device.PonerEstado(TEstadoRender{Textura(p.textura0), Textura(p.textura1), p.flags});
    }
    // Accepts 0 to 2. The numbers start at 1 while the array starts at 0, hence the subtraction.
    CSuperficie* Textura(int i) { return i == 0 ? nullptr : texturas[i - 1].get(); }
    // Accepts 1 or 2 only, as 0 has no texture to name. The name comes from the recorder, so it is
    // the text the log uses for that surface.
    std::string Nombre(int i) {
        return plat::RecordingGfx::Name(texturas[i - 1]->DarSuperficie().get());
    }
    // Replaces the texture marks with the recorder's names, working on its own copy so the table
    // stays unchanged. Only the end of a line is looked at: "SetTexture 0 T1" gets the name of the
    // first texture, while "SetTexture 0 none" passes through.
    std::vector<std::string> Esperadas(std::vector<std::string> llamadas) {
        for (auto& llamada : llamadas) {
            for (int i : {1, 2}) {
                const std::string marca = "T" + std::to_string(i);
                // The length test keeps size() - 2 from wrapping around on a string shorter than
                // two characters.
                if (llamada.size() >= 2 && llamada.compare(llamada.size() - 2, 2, marca) == 0) {
                    llamada.replace(llamada.size() - 2, 2, Nombre(i));
                }
            }
        }
        return llamadas;
    }

    std::unique_ptr<TexturaFalsa> texturas[2];
};

// Compares whole requests, so both a missing and a surplus call fail. The expected order is stage
// setup, filter, blend, alpha test, addressing and, last, the textures. For 0x10022 the flag 0x20
// brings the stage setup, 0x10000 the linear filter and 2 the alpha blend, followed by alpha test
// off and the first texture.
TEST_F(StateCacheTest, EachRequestMakesTheDocumentedCalls) {
    // Cases that request no texture straight after the reset expect no SetTexture line, since the
    // reset already unbound the stages. Textures are compared apart from the flags: with equal
    // flags only a changed texture is bound.
    const CasoEstado casos[] = {
        {"0x21 twice sets nothing", {{0x21}}, {0x21}, {}},
        {"0x21 first", {}, {0x21},
         Unir({kEtapasTextura, kMezclaOpaca, kSinAlfaTest, {"SetTexture 0 T1"}})},
        {"0x22 then 0 unbinds the texture", {{0x22}}, {0, 0}, {"SetTexture 0 none"}},
        {"0 is cached", {{0x22}, {0, 0}}, {0, 0}, {}},
        {"0x22 after 0 applies again", {{0x22}, {0, 0}}, {0x22},
         Unir({kEtapasTextura, kMezclaAlfa, kSinAlfaTest, {"SetTexture 0 T1"}})},
        {"0x10022", {}, {0x10022},
         Unir({kEtapasTextura, kFiltroLineal, kMezclaAlfa, kSinAlfaTest, {"SetTexture 0 T1"}})},
        {"0x20022", {}, {0x20022},
         Unir({kEtapasTextura, kFiltroPunto, kMezclaAlfa, kSinAlfaTest, {"SetTexture 0 T1"}})},
        {"0x200021", {}, {0x200021},
         Unir({kEtapasTextura, kMezclaOpaca, kAlfaTest, {"SetTexture 0 T1"}})},
        {"0x20 beats 0x40", {}, {0x60, 0}, Unir({kEtapasTextura, kSinAlfaTest})},
        {"8 beats 1, 2 and 4", {}, {0xF, 0}, Unir({kMezclaSinZ, kSinAlfaTest})},
        {"1 beats 2 and 4", {}, {0x7, 0}, Unir({kMezclaOpaca, kSinAlfaTest})},
        {"2 beats 4", {}, {0x6, 0}, Unir({kMezclaAlfa, kSinAlfaTest})},
        {"4 alone", {}, {0x4, 0}, Unir({kMezclaAditiva, kSinAlfaTest})},
        {"linear filtering beats point", {}, {0x30000, 0}, Unir({kFiltroLineal, kSinAlfaTest})},
        {"clamp beats wrap", {}, {0x3000000, 0}, Unir({kSinAlfaTest, kClamp})},
        {"wrap", {}, {0x2000000, 0}, Unir({kSinAlfaTest, kWrap})},
        {"0x10002 after 0x21 keeps the stage setup", {{0x21}}, {0x10002},
         Unir({kFiltroLineal, kMezclaAlfa, kSinAlfaTest})},
        {"two textures bind both stages", {}, {0x40, 1, 2},
         Unir({kEtapasDosTexturas, kSinAlfaTest, {"SetTexture 0 T1", "SetTexture 1 T2"}})},
        {"the second texture binds also on a cache hit", {{0x40, 1, 1}}, {0x40, 1, 2},
         {"SetTexture 1 T2"}},
        {"a new texture on a cache hit binds only it", {{0x22}}, {0x22, 2},
         {"SetTexture 0 T2"}},
    };
    // The cases share one device, so each starts with a reset; otherwise the flags left by the
    // case before could count as a cache hit and hide calls.
    for (const CasoEstado& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        device.ReiniciarEstado();
        for (const Peticion& p : caso.antes) {
            Poner(p);
        }
        // Drops the calls of the reset and of the preparing requests.
        VaciarLog();
        Poner(caso.peticion);
        EXPECT_EQ(Log(), Esperadas(caso.llamadas));
    }
}

// A repeated 0x21 is normally a cache hit without calls. After the reset it must make its full set
// again, including the texture, because the stage was really unbound.
TEST_F(StateCacheTest, ResetForgetsTheCacheAndUnbindsBothStages) {
    Poner({0x21});
    VaciarLog();
    device.ReiniciarEstado();
    EXPECT_EQ(Log(), (std::vector<std::string>{"SetTexture 0 none", "SetTexture 1 none"}));
    VaciarLog();
    Poner({0x21});
    EXPECT_EQ(Log(), Esperadas(Unir({kEtapasTextura, kMezclaOpaca, kSinAlfaTest,
                                     {"SetTexture 0 T1"}})));
}

// Each setter returns the state bits as they are after the change. Of the five calls the first and
// the fourth ask for what is already set, so only three render states are logged.
TEST_F(StateCacheTest, DepthTestAndClippingChangeOnlyWhenAsked) {
    // The scene start supplies a known state, which the expected bits below build on.
    ASSERT_EQ(device.BeginScene(), 0);  // the scene's initial states: both on
    VaciarLog();
    EXPECT_EQ(device.PonerZBuffer(true), kBitZBuffer | kBitClipping);
    EXPECT_EQ(device.PonerZBuffer(false), kBitClipping);
    EXPECT_EQ(device.PonerClipping(false), 0u);
    EXPECT_EQ(device.PonerClipping(false), 0u);
    EXPECT_EQ(device.PonerZBuffer(true), kBitZBuffer);
    EXPECT_EQ(Log(), (std::vector<std::string>{R(7, 0), R(136, 0), R(7, 1)}));
}

// Five values go in and three calls come out: 0 and 4 are not cull kinds, and the device ignores
// them without a call.
TEST_F(StateCacheTest, CullKindsMapToTheDeviceModes) {
    for (int32_t tipo : {kCullHorario, kCullAntihorario, kCullNinguno, 0, 4}) {
        device.PonerModoCull(tipo);
    }
    EXPECT_EQ(Log(), (std::vector<std::string>{R(22, plat::kCullCw), R(22, plat::kCullCcw),
                                               R(22, plat::kCullNone)}));
}

// Scenes -----------------------------------------------------------------------------------------

using SceneTest = RenderDeviceGrabado;

// The expected list starts with BeginScene itself: the defaults are set inside the open scene. The
// closing render states 7 and 136 are the two whose bits are checked at the end.
TEST_F(SceneTest, BeginSetsTheFrameDefaults) {
    Iniciar();
    ASSERT_EQ(device.BeginScene(), 0);
    EXPECT_TRUE(device.IsEnEscena());
    const std::vector<std::string> esperadas = {
        "BeginScene", R(137, 0), "SetTexture 0 none", "SetTexture 1 none", R(26, 1),
        E(0, 18, plat::kMipLinear), E(1, 18, plat::kMipLinear), E(0, 17, 2), E(0, 16, 2),
        "SetMaterial 1 1 1 1 0", R(141, 1), R(147, 1), E(0, 11, 0), E(1, 11, 1), R(7, 1),
        R(136, 1)};
    EXPECT_EQ(Log(), esperadas);
    EXPECT_EQ(device.DarBitsEstado(), kBitZBuffer | kBitClipping);
}

// While recording, a whole scene goes into the record and nothing reaches the device; played, it
// makes the same calls; a loss ends the recording with the device it had.
TEST_F(SceneTest, ARecordedSceneReachesTheDeviceOnlyWhenPlayed) {
    Iniciar();
    // Kept to prove that the same device is handed out again once the recording has ended.
    plat::GfxDevice* propio = device.DarDispositivo();
    ASSERT_EQ(device.BeginScene(), 0);
    ASSERT_EQ(device.EndScene(), 0);
    const std::vector<std::string> directas = Log();
    VaciarLog();
    // The recorded scene must start from a forgotten cache as the direct one did, or the two call
    // lists could differ. The log is emptied again because the reset itself makes calls.
    device.ReiniciarEstado();
    VaciarLog();

    plat::FrameRecord grabacion;
    device.EmpezarGrabacion(grabacion);
    EXPECT_TRUE(device.EstaGrabando());
    // While recording, the record takes the device's place, so callers that draw through
    // DarDispositivo are recorded as well.
    EXPECT_EQ(device.DarDispositivo(), &grabacion);
    ASSERT_EQ(device.BeginScene(), 0);
    ASSERT_EQ(device.EndScene(), 0);
    device.TerminarGrabacion();
    EXPECT_FALSE(device.EstaGrabando());
    EXPECT_EQ(device.DarDispositivo(), propio);
    // Neither the scene's start nor its end reached the recording device; Play below sends them
    // there.
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(grabacion.Play(true), Ok);
    EXPECT_EQ(Log(), directas);

    // The loss comes in the middle of a recording. It must end the recording too and leave no
    // device, neither the record nor the one from before.
    device.EmpezarGrabacion(grabacion);
    device.Perder();
    EXPECT_FALSE(device.EstaGrabando());
    EXPECT_EQ(device.DarDispositivo(), nullptr);
}

// With both mip capabilities linear wins, nearest alone gives point, and a linear capability
// without a mip one gives none. The quality flag forces none even where the device could filter.
TEST_F(SceneTest, MipFilterFollowsTheCapsAndTheQualityFlag) {
    struct Caso {
        uint32_t capsFiltro;
        uint32_t flagsCalidad;
        uint32_t filtro;
    } casos[] = {
        {plat::kFilterCapsMipLinear | plat::kFilterCapsMipNearest, 0, plat::kMipLinear},
        {plat::kFilterCapsMipNearest, 0, plat::kMipPoint},
        {plat::kFilterCapsLinear, 0, plat::kMipNone},
        {plat::kFilterCapsMipLinear, kCalidadSinMipmap, plat::kMipNone},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.capsFiltro);
        // The configuration has to change before the system is made again and the device started
        // on it.
        plat::RecordingGfx::Config().drivers[0].devices[0].textureFilterCaps = caso.capsFiltro;
        CrearSistema();
        Iniciar(caso.flagsCalidad);
        ASSERT_EQ(device.BeginScene(), 0);
        // Reads the state the device ended up with instead of the log, for both stages.
        EXPECT_EQ(Grabado().StageState(0, plat::tss::MipFilter), caso.filtro);
        EXPECT_EQ(Grabado().StageState(1, plat::tss::MipFilter), caso.filtro);
        // Closes the scene so that none is left open when the next pass starts the device again.
        ASSERT_EQ(device.EndScene(), 0);
    }
}

// Covers an end without a begin, a begin inside an open scene and a second end. Each returns 1,
// and the two checked against an emptied log make no device call at all, so the open scene goes on
// undisturbed.
TEST_F(SceneTest, WrongStateFailsWithoutADeviceCall) {
    Iniciar();
    EXPECT_EQ(device.EndScene(), 1);
    ASSERT_EQ(device.BeginScene(), 0);
    VaciarLog();
    EXPECT_EQ(device.BeginScene(), 1);
    EXPECT_TRUE(Log().empty());
    ASSERT_EQ(device.EndScene(), 0);
    VaciarLog();
    EXPECT_EQ(device.EndScene(), 1);
    EXPECT_TRUE(Log().empty());
}

// The textures are unbound before the draw so the point is drawn without one, and the draw
// precedes the driver's EndScene because it has to lie inside the scene.
TEST_F(SceneTest, EndDrawsAnOffScreenPointWithNoTexture) {
    Iniciar();
    ASSERT_EQ(device.BeginScene(), 0);
    VaciarLog();
    ASSERT_EQ(device.EndScene(), 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"SetTexture 0 none", "SetTexture 1 none",
                                               "DrawPrimitive 1 0x44 1", "EndScene"}));
    EXPECT_FALSE(device.IsEnEscena());
}

// The failure set here stays on, so the retry fails too. The device closes the driver's scene once
// and begins again once: two BeginScene calls, one EndScene, then it gives up with no scene open.
TEST_F(SceneTest, SceneStillOpenInTheDriverGetsOneRetry) {
    Iniciar();
    plat::RecordingGfx::Fail("BeginScene", plat::gfxerr::SceneInScene);
    EXPECT_EQ(device.BeginScene(), 1);
    EXPECT_EQ(plat::RecordingGfx::Calls("BeginScene").size(), 2u);
    EXPECT_EQ(plat::RecordingGfx::Calls("EndScene").size(), 1u);
    EXPECT_FALSE(device.IsEnEscena());
}

// The rectangle holds edges while the viewport takes a size: 10, 20, 110, 70 becomes position 10,
// 20 with 110 - 10 = 100 by 70 - 20 = 50. With nothing to clear, the second call still sets the
// viewport but makes no Clear call.
TEST_F(SceneTest, ClearClearsTheRectangleAndMakesItTheViewport) {
    Iniciar();
    const plat::Rect rect{10, 20, 110, 70};
    ASSERT_EQ(device.Clear(true, 0xFF102030, true, 1.0f, rect), 0);
    ASSERT_EQ(device.Clear(false, 0, false, 0.0f, rect), 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"Clear 10:20:110:70 0x3 0xff102030 1",
                                               "SetViewport 10 20 100 50 0 1",
                                               "SetViewport 10 20 100 50 0 1"}));
    // A refused Clear must come back to the caller as 1.
    plat::RecordingGfx::Fail("Clear", plat::gfxerr::Generic);
    EXPECT_EQ(device.Clear(true, 0, false, 0.0f, rect), 1);
}

TEST_F(SceneTest, TransformsGoToTheirStates) {
    Iniciar();
    TMatriz4 traslacion;
    traslacion.PonerTraslacion(1.0f, 2.0f, 3.0f);
    device.PonerMatrizMundo(traslacion);
    device.PonerMatrizVista(traslacion);
    device.PonerMatrizProyeccion(traslacion);
    device.QuitarMatrizMundo();
    // Matrices are logged row by row, so the translation 1, 2, 3 stands in the last row. Removing
    // the world matrix writes the identity into transform 1 rather than leaving the old one in
    // place.
    const std::string movida = "1,0,0,0,0,1,0,0,0,0,1,0,1,2,3,1";
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "SetTransform 1 " + movida, "SetTransform 2 " + movida,
                         "SetTransform 3 " + movida, "SetTransform 1 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1"}));
}

TEST_F(SceneTest, SubpixelModesMoveScreenVertices) {
    Iniciar();
    // The offset is subtracted from x and y alike: x = 10 becomes 9.5, 10 or 9.75.
    const struct {
        int32_t modo;
        float desplazamiento;
    } casos[] = {{kSubpixelDX, 0.5f}, {kSubpixelOpenGL, 0.0f}, {kSubpixelFSAA, 0.25f}};
    for (const auto& caso : casos) {
        device.PonerModoSubpixel(caso.modo);
        // Made afresh for each mode, because the adjustment changes the vertices in place and
        // offsets would otherwise add up.
        TVerticePantalla vertices[2];
        vertices[0].x = 10.0f;
        vertices[0].y = 20.0f;
        vertices[1].x = 30.0f;
        vertices[1].y = 40.0f;
        device.AjustarSubpixel(vertices, 2);
        EXPECT_FLOAT_EQ(vertices[0].x, 10.0f - caso.desplazamiento) << caso.modo;
        EXPECT_FLOAT_EQ(vertices[0].y, 20.0f - caso.desplazamiento) << caso.modo;
        EXPECT_FLOAT_EQ(vertices[1].x, 30.0f - caso.desplazamiento) << caso.modo;
        EXPECT_FLOAT_EQ(vertices[1].y, 40.0f - caso.desplazamiento) << caso.modo;
    }
}

// Starts with one option and switches on four more, giving the five bits 0x1F. Clearing two of
// them removes 0x14 and leaves 0xB, so each setter must keep the bits of the others.
TEST_F(SceneTest, QualityOptionsSetAndClearTheirBits) {
    Iniciar(kCalidadGestionTexturas);
    EXPECT_TRUE(device.DarGestionTexturas());
    device.PonerOpcionMipmap(true);
    device.PonerOpcionMapmip(true);
    device.PonerTexturasBajaCalidad(true);
    device.PonerSinMipmap(true);
    EXPECT_EQ(device.DarFlagsCalidad(), 0x1Fu);
    device.PonerOpcionMapmip(false);
    device.PonerSinMipmap(false);
    EXPECT_EQ(device.DarFlagsCalidad(), 0xBu);
}

// Start ------------------------------------------------------------------------------------------

using StartTest = RenderDeviceGrabado;

// The kind follows the GUID passed to Init, not its success: the second start fails, yet the kind
// has already changed.
TEST_F(StartTest, DeviceKindFollowsTheGuid) {
    plat::RecordingGfx::Config().drivers[0].devices[0].guid = plat::kGuidHalDevice;
    CrearSistema();
    ASSERT_EQ(device.Init(sistema.get(), plat::kGuidHalDevice, destino, nullptr, 0), 0);
    EXPECT_EQ(device.DarTipoDispositivo(), kDispositivoHal);
    ASSERT_EQ(device.Init(sistema.get(), plat::kGuidRgbDevice, destino, nullptr, 0), 1);
    EXPECT_EQ(device.DarTipoDispositivo(), kDispositivoOtro);
}

// Calls Init directly because Iniciar would empty the log and lose these calls. A line starts with
// the vertex format, and the order is part of the check.
TEST_F(StartTest, MakesTheSevenPoolsInOrder) {
    ASSERT_EQ(device.Init(sistema.get(), plat::kGuidTnLHalDevice, destino, nullptr, 0), 0);
    EXPECT_EQ(plat::RecordingGfx::Calls("CreateVertexBuffer"),
              (std::vector<std::string>{
                  "CreateVertexBuffer 0x152 2000 0x10800", "CreateVertexBuffer 0x144 20000 0x10800",
                  "CreateVertexBuffer 0x142 20000 0x10800", "CreateVertexBuffer 0x242 7000 0x10800",
                  "CreateVertexBuffer 0x244 7000 0x10800", "CreateVertexBuffer 0x42 1000 0x10800",
                  "CreateVertexBuffer 0x44 1000 0x10800"}));
    EXPECT_EQ(device.DarCaps().maxTextureWidth, 2048u);
    EXPECT_TRUE(device.IsInit());
    EXPECT_FALSE(device.IsPerdido());
}

// Whichever step fails, the start must leave nothing half made: no device, not started, and a
// vertex lock refused with 1.
TEST_F(StartTest, FailsWhenTheDeviceOrAPoolCannotBeMade) {
    for (const char* operacion : {"CreateDevice", "CreateVertexBuffer"}) {
        SCOPED_TRACE(operacion);
        plat::RecordingGfx::Fail(operacion, plat::gfxerr::OutOfMemory);
        EXPECT_EQ(device.Init(sistema.get(), plat::kGuidTnLHalDevice, destino, nullptr, 0), 1);
        EXPECT_FALSE(device.IsInit());
        EXPECT_EQ(device.DarDispositivo(), nullptr);
        void* datos = nullptr;
        CBufferVertices* buffer = nullptr;
        EXPECT_EQ(device.BloquearVertices(kFormatoPantalla, 4, &datos, &buffer), 1);
        // Lifts the failure so that the next pass tests its own operation alone.
        plat::RecordingGfx::Fail(operacion, Ok);
    }
}

// An unknown code and Ok both give the fallback text, so the function cannot be used to tell
// success from an unlisted error.
TEST_F(StartTest, ErrorCodesHaveNames) {
    EXPECT_STREQ(NombreErrorDirectDraw(plat::gfxerr::SurfaceLost), "DDERR_SURFACELOST");
    EXPECT_STREQ(NombreErrorDirectDraw(plat::gfxerr::SceneInScene), "D3DERR_SCENE_IN_SCENE");
    EXPECT_STREQ(NombreErrorDirectDraw(0x88760303), "D3DERR_NOTINBEGIN");
    EXPECT_STREQ(NombreErrorDirectDraw(0x12345678), "Error no enumerado");
    EXPECT_STREQ(NombreErrorDirectDraw(Ok), "Error no enumerado");
}

// Loss and restore -------------------------------------------------------------------------------

// A resource that writes what it is told into a shared journal.
class RecursoFalso : public CRecursoDispositivo {
public:
    // The journal is held by reference and must outlive the resource. The texture count is what
    // the device adds up for the restoration screen.
    RecursoFalso(std::string n, std::vector<std::string>& d, int32_t texturas = 0)
        : nombre(std::move(n)), diario(d), numTexturas(texturas) {}
    void Liberar() override { diario.push_back("Liberar " + nombre); }
    // Writes its entry before it may fail, so a failed restore shows in the journal as well.
    int32_t Restaurar(CRenderDevice& renderDevice, plat::GfxSystem&) override {
        diario.push_back("Restaurar " + nombre);
        // Remembers whether the device was already there when the resource was told to restore.
        vioDispositivo = renderDevice.DarDispositivo() != nullptr;
        return falla ? 1 : 0;
    }
    int32_t DarNumTexturas() const override { return numTexturas; }

    // Set by a test to make Restaurar return 1, and cleared again for a second try.
    bool falla = false;
    bool vioDispositivo = false;

private:
    std::string nombre;
    std::vector<std::string>& diario;
    int32_t numTexturas;
};

// The shell's restoration services, writing into the same journal.
class ServiciosFalsos : public IServiciosRestauracion {
public:
    explicit ServiciosFalsos(std::vector<std::string>& d) : diario(d) {}
    // Keeps the total in the entry, so tests can check the sum the device worked out.
    void EmpezarPantallaRestauracion(int32_t total) override {
        diario.push_back("Empezar " + std::to_string(total));
    }
    // The expected journals below hold no such entry, so a device that advanced the screen by
    // itself would fail them.
    void AvanzarPantallaRestauracion() override { diario.push_back("Avanzar"); }
    void TerminarPantallaRestauracion() override { diario.push_back("Terminar"); }
    void AvisarModoAplicacion() override { diario.push_back("Avisar"); }

private:
    std::vector<std::string>& diario;
};

// Installs the fake services on a started device and offers three resources that each test
// registers as it needs.
class LossTest : public RenderDeviceGrabado {
protected:
    void SetUp() override {
        RenderDeviceGrabado::SetUp();
        Iniciar();
        InstalarServiciosRestauracion(&servicios);
    }
    void TearDown() override {
        // Removed before the base class ends the device, because the installed pointer refers to a
        // member of this fixture.
        InstalarServiciosRestauracion(nullptr);
        RenderDeviceGrabado::TearDown();
    }
    // Uses the same system, device kind and target as Iniciar, so a difference after a restore
    // comes from the restore.
    int32_t Recrear() {
        return device.Recrear(sistema.get(), plat::kGuidTnLHalDevice, destino);
    }

    // Declared before the services and resources, which hold references to it: it is built first
    // and destroyed last.
    std::vector<std::string> diario;
    ServiciosFalsos servicios{diario};
    // The texture counts 3, 0 and 4 add up to the 7 expected below, with one resource that adds
    // nothing.
    RecursoFalso a{"A", diario, 3}, b{"B", diario, 0}, c{"C", diario, 4};
};

// A second registration and the removal of an unregistered object both return 1 and change
// nothing. The loss at the end proves it: only B is still told.
TEST_F(LossTest, RegistryKeepsOneEntryPerObject) {
    EXPECT_EQ(device.RegistrarRecurso(&a), 0);
    EXPECT_EQ(device.RegistrarRecurso(&a), 1);
    EXPECT_EQ(device.QuitarRecurso(&b), 1);
    EXPECT_EQ(device.RegistrarRecurso(&b), 0);
    EXPECT_EQ(device.QuitarRecurso(&a), 0);
    EXPECT_EQ(device.QuitarRecurso(&a), 1);
    device.Perder();
    EXPECT_EQ(diario, (std::vector<std::string>{"Liberar B"}));
}

TEST_F(LossTest, LossTellsEveryResourceInRegistrationOrder) {
    // This order differs from the order of declaration, so the journal shows that registration
    // decides.
    for (RecursoFalso* recurso : {&c, &a, &b}) {
        ASSERT_EQ(device.RegistrarRecurso(recurso), 0);
    }
    device.Perder();
    EXPECT_EQ(diario, (std::vector<std::string>{"Liberar C", "Liberar A", "Liberar B"}));
    EXPECT_TRUE(device.IsPerdido());
    EXPECT_EQ(device.DarDispositivo(), nullptr);
    device.Perder();  // already lost: nothing
    EXPECT_EQ(diario.size(), 3u);
    EXPECT_EQ(device.BeginScene(), 1);
}

TEST_F(LossTest, RestoreReportsProgressAndRestoresInOrder) {
    for (RecursoFalso* recurso : {&c, &a, &b}) {
        ASSERT_EQ(device.RegistrarRecurso(recurso), 0);
    }
    device.Perder();
    // Drops the release entries so the journal holds the restore alone.
    diario.clear();
    ASSERT_EQ(Recrear(), 0);
    // The total is 4 + 3 + 0 = 7 textures. The application is told before the first resource
    // restores, and the screen is closed last.
    EXPECT_EQ(diario, (std::vector<std::string>{"Empezar 7", "Avisar", "Restaurar C",
                                                 "Restaurar A", "Restaurar B", "Terminar"}));
    EXPECT_TRUE(a.vioDispositivo);
    EXPECT_FALSE(device.IsPerdido());
    // A restored device has depth test and clipping on before a scene is begun.
    EXPECT_EQ(device.DarBitsEstado(), kBitZBuffer | kBitClipping);
    EXPECT_EQ(Grabado().RenderState(plat::rs::Ambient), 0u);
    EXPECT_EQ(device.BeginScene(), 0);
}

// Recreating a device that was not lost must release the resources first, as they still hold
// objects of the old one. A total of 0 still opens and closes the screen.
TEST_F(LossTest, RestoreWithoutALossFirstReleases) {
    ASSERT_EQ(device.RegistrarRecurso(&b), 0);
    ASSERT_EQ(Recrear(), 0);
    EXPECT_EQ(diario, (std::vector<std::string>{"Liberar B", "Empezar 0", "Avisar",
                                                 "Restaurar B", "Terminar"}));
}

// B fails, so C is not told, but the screen is closed all the same. The device is given up again,
// and BeginScene then fails without a device call.
TEST_F(LossTest, FailingRestoreStopsAndStaysLost) {
    for (RecursoFalso* recurso : {&a, &b, &c}) {
        ASSERT_EQ(device.RegistrarRecurso(recurso), 0);
    }
    b.falla = true;
    device.Perder();
    diario.clear();
    EXPECT_EQ(Recrear(), 1);
    EXPECT_EQ(diario, (std::vector<std::string>{"Empezar 7", "Avisar", "Restaurar A",
                                                 "Restaurar B", "Terminar"}));
    EXPECT_TRUE(device.IsPerdido());
    EXPECT_EQ(device.DarDispositivo(), nullptr);
    VaciarLog();
    EXPECT_EQ(device.BeginScene(), 1);
    EXPECT_TRUE(Log().empty());

    // The resources stay registered after the failure, so the same call can simply be repeated.
    b.falla = false;
    diario.clear();
    ASSERT_EQ(Recrear(), 0);
    EXPECT_EQ(diario.back(), "Terminar");
    EXPECT_FALSE(device.IsPerdido());
}

// The total is announced before the device is made. When that fails, neither the application
// notice nor a resource call follows, and just the screen is closed.
TEST_F(LossTest, FailingDeviceCreationStaysLostWithoutTellingResources) {
    ASSERT_EQ(device.RegistrarRecurso(&a), 0);
    device.Perder();
    diario.clear();
    plat::RecordingGfx::Fail("CreateDevice", plat::gfxerr::OutOfVideoMemory);
    EXPECT_EQ(Recrear(), 1);
    EXPECT_EQ(diario, (std::vector<std::string>{"Empezar 3", "Terminar"}));
    EXPECT_TRUE(device.IsPerdido());
}

// A restore that failed on the pools must not leave some missing for good. After the second try
// each of the seven formats is locked and unlocked once.
TEST_F(LossTest, PoolsComeBackAfterARestoreThatFailedOnThem) {
    device.Perder();
    plat::RecordingGfx::Fail("CreateVertexBuffer", plat::gfxerr::OutOfMemory);
    EXPECT_EQ(Recrear(), 1);
    plat::RecordingGfx::Fail("CreateVertexBuffer", Ok);
    ASSERT_EQ(Recrear(), 0);
    for (uint32_t formato : {kFormatoModelo, kFormatoPantalla, kFormatoXyzColorTex,
                             kFormatoXyzColorTex2, kFormatoPantallaColorTex2, kFormatoXyzColor,
                             kFormatoPantallaColor}) {
        void* datos = nullptr;
        CBufferVertices* buffer = nullptr;
        EXPECT_EQ(device.BloquearVertices(formato, 1, &datos, &buffer), 0) << formato;
        plat::GfxVertexBuffer* salida = nullptr;
        EXPECT_EQ(device.DesbloquearVertices(buffer, &salida), 0) << formato;
    }
}

// Ending empties the registry without a release call. After a new start removing A returns 1, so a
// resource has to be registered again.
TEST_F(LossTest, EndForgetsResourcesWithoutTellingThem) {
    ASSERT_EQ(device.RegistrarRecurso(&a), 0);
    device.End();
    EXPECT_TRUE(diario.empty());
    EXPECT_FALSE(device.IsInit());
    Iniciar();
    EXPECT_EQ(device.QuitarRecurso(&a), 1);
}

}  // namespace
