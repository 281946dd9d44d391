// The visual scenery over a recording display and a data root holding the sample effect
// textures, particle cells, models, grass model and terrain.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EscenarioPrueba.h"
#include "../tools/AguaMuestra.h"
#include "../tools/EfectosEscenarioMuestra.h"
#include "../tools/ModelosMuestra.h"
#include "../tools/ParticulasFxMuestra.h"
#include "../tools/TerrenoMuestra.h"
#include "base/EscritorioPrueba.h"
#include "base/SistemaFicheros.h"
#include "base/ZipFixture.h"
#include "engine3d/atmosphere/Viento.h"
#include "engine3d/effects/Efecto.h"
#include "engine3d/effects/GestorEfectos.h"
#include "engine3d/effects/ListaEfectos.h"
#include "engine3d/models/ContadorPoligonos.h"
#include "engine3d/models/Modelo.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "engine3d/terrain/Pradera.h"
#include "engine3d/terrain/TerrenoVisual.h"
#include "platform/GfxRecording.h"
#include "render/draw/PantallaPrueba.h"
#include "render/textures/GestorTexturas.h"
#include "render/textures/GestorTexturasFuego.h"
#include "render/AleatorioPresentacion.h"
#include "render/textures/TexturaRuido.h"
#include "world/AlturasTerreno.h"
#include "world/GeneradorParticulas.h"
#include "world/ICampoViento.h"

namespace {

namespace fs = std::filesystem;

// Writes down each part begun with the draws made so far, and each frame's end.
class CMedidorPrueba : public IMedidorPartesFrame {
public:
    // The two lists grow together, one entry per call, so a part begun twice has two entries and
    // the same index names a part and the draw count at its start. The recorded draws must not be
    // cleared while a frame is under way, or these counts stop rising.
    void Empezar(EParteFrame parte) override {
        partes.push_back(parte);
        dibujosAlEmpezar.push_back(prueba::Dibujos().size());
    }
    // The count is kept apart from the lists because the last part begun has no next part to close
    // it; DibujosDe uses this value as its end.
    void Terminar() override {
        terminados++;
        dibujosAlTerminar = prueba::Dibujos().size();
    }
    // The draws made while that part was going on, over all its stretches.
    size_t DibujosDe(EParteFrame parte) const {
        // Each stretch runs from its own start to the next part's start, or to the frame's end for
        // the last one. With parts A, B, A started at 0, 5 and 5 and the frame ended at 8, A gets
        // 5 + 3 = 8 and B gets 0.
        size_t suma = 0;
        for (size_t i = 0; i < partes.size(); i++) {
            const size_t fin = i + 1 < partes.size() ? dibujosAlEmpezar[i + 1] : dibujosAlTerminar;
            // The counts are unsigned, so a stretch whose end lay before its start would wrap to a
            // huge number. That is why DibujosDe is asked after Terminar and before the draws are
            // cleared again.
            suma += partes[i] == parte ? fin - dibujosAlEmpezar[i] : 0;
        }
        return suma;
    }
    // Forgets the parts but keeps terminados and dibujosAlTerminar, so the number of ended frames
    // goes on adding up over several frames.
    void Vaciar() {
        partes.clear();
        dibujosAlEmpezar.clear();
    }

    // In the order begun, repeats included; always as long as dibujosAlEmpezar.
    std::vector<EParteFrame> partes;
    std::vector<size_t> dibujosAlEmpezar;
    size_t dibujosAlTerminar = 0;
    // Frames ended since the meter was made; Vaciar does not reset it.
    int32_t terminados = 0;
};

// Milliseconds in a tick, handed to each Init and read back from the scenery; about 15 ticks make
// a second.
constexpr int32_t kMsPorTick = 66;

// Starts no scenery in SetUp: each test calls Init itself, so it can first take a file out of the
// data folder or ask something of a scenery not yet started. The terrain is a further separate
// step, CargarTerreno, which needs a started scenery.
class EscenarioVisualTest : public prueba::EscenarioPrueba {
protected:
    bool GenerarDatos(std::string& error) override {
        // The second generator does not run if the first fails, so the error text left for the
        // caller belongs to the one that failed.
        if (!agua_muestra::GenerarAgua(carpeta.Ruta(), error) || !modelos_muestra::GenerarModelos(carpeta.Ruta(), error)) {
            return false;
        }
        // The same models under a second folder, so that one model name can be asked for from two
        // places and shown to give two models. The copy throws if it fails instead of filling in
        // the error text.
        fs::copy(carpeta.Dentro("OBJ"), carpeta.Dentro("OBJMAPA"), fs::copy_options::recursive);
        return true;
    }
    void SetUp() override {
        prueba::EscenarioPrueba::SetUp();
        // A fatal failure inside the base's SetUp returns from that function alone, so it has to
        // be looked for here before going on.
        if (HasFatalFailure()) {
            return;
        }
        // A fixed seed at the start of each test keeps the presentation's random numbers from
        // depending on the tests run before it.
        PonerSemillaAleatorioPresentacion(5);
    }

    // The last argument, false, gives the plain ripple texture. The result is Init's own: 0 when
    // it succeeded.
    int32_t Iniciar() { return escenario.Init(&pantalla.display, kMsPorTick, false); }
    // Reads the heights into the fixture's grid and then loads the visual terrain from the same
    // file, so tests can compare a picked point or place an object by alturas. Gives -1 if the
    // heights cannot be read, otherwise the scenery's own result.
    int32_t CargarTerreno() {
        if (LeerAlturasTerreno(escenario_muestra::kFicheroTerreno, &alturas) != 0) {
            return -1;
        }
        return escenario.CargarEscenarioVisual(escenario_muestra::kFicheroTerreno, 0);
    }
    // Places the eye 40 up and just off the map's z = 0 edge, looking at the ground near its
    // middle. Call it before Preparar, which lists what this view sees. A failure in here ends
    // this helper, not the test that called it.
    void MirarMapa() {
        ASSERT_EQ(pantalla.contexto.DarVista()->MirarDesde(CrearVector3(32, 40, -4),
                                                           CrearVector3(32, 0, 28),
                                                           CrearVector3(0, 1, 0)),
                  0);
    }
    // Makes an object and gives its handle. The check is an EXPECT because a fatal ASSERT cannot
    // be used in a function that returns a value; callers that need the handle check it
    // themselves.
    int32_t Crear(const char* carpetaModelo, const char* nombre, int32_t tipo = 0) {
        int32_t id = -1;
        EXPECT_EQ(escenario.CrearObjetoGrafico(carpetaModelo, nombre, &id, tipo, nullptr), 0)
            << nombre;
        return id;
    }
};

TEST_F(EscenarioVisualTest, InitBuildsTheFixedPartsAndEndReleasesThem) {
    ASSERT_EQ(Iniciar(), 0);
    EXPECT_TRUE(escritorio.cajas.empty());
    EXPECT_TRUE(escenario.EstaIniciado());
    EXPECT_TRUE(escenario.DarTerrenoMostrado());
    EXPECT_EQ(escenario.DarMsPorTick(), kMsPorTick);
    for (int32_t i = 0; i < kNumTexturasFX; i++) {
        EXPECT_NE(escenario.DarTexturaFX(i), nullptr) << i;
    }
    // One past the last index and a negative one both answer null, so the valid range is 0 to
    // kNumTexturasFX - 1.
    EXPECT_EQ(escenario.DarTexturaFX(kNumTexturasFX), nullptr);
    EXPECT_EQ(escenario.DarTexturaFX(-1), nullptr);
    ASSERT_NE(escenario.DarTexturasFuego(), nullptr);
    EXPECT_TRUE(escenario.DarTexturasFuego()->EstaIniciado());
    ASSERT_NE(escenario.DarTexturaRuido(), nullptr);
    EXPECT_FALSE(escenario.DarTexturaRuido()->EsAltaCalidad());
    EXPECT_NE(escenario.DarArenaHuesos()->DarTamBloque(), 0);
    // Registered: a second registration is refused.
    EXPECT_EQ(pantalla.DarRenderDevice()->RegistrarRecurso(&escenario), 1);

    // End undoes both the textures and the registration: the device then answers 1 to the removal
    // because the scenery is no longer among its resources.
    escenario.End();
    EXPECT_FALSE(escenario.EstaIniciado());
    EXPECT_EQ(escenario.DarTexturaFX(0), nullptr);
    EXPECT_EQ(pantalla.DarRenderDevice()->QuitarRecurso(&escenario), 1);
}

// Uses the Init that takes the world's option bits and no display. The second call comes without
// an End between them, so Init itself has to drop what the first run built.
TEST_F(EscenarioVisualTest, TheWorldsOptionsChooseTheRippleQualityAndASecondInitStartsAfresh) {
    ASSERT_EQ(escenario.Init(kMsPorTick, kOpcionAguaAltaCalidad), 0);
    ASSERT_NE(escenario.DarTexturaRuido(), nullptr);
    EXPECT_TRUE(escenario.DarTexturaRuido()->EsAltaCalidad());
    // Gives the first run a cached model and a listed object; without them the empty cache and
    // list after the second Init would prove nothing.
    EXPECT_GT(Crear(".\\OBJ\\", "velite"), 0);
    ASSERT_EQ(escenario.Init(kMsPorTick, 0), 0);
    EXPECT_FALSE(escenario.DarTexturaRuido()->EsAltaCalidad());
    EXPECT_EQ(escenario.DarCacheModelos().DarNumModelos(), 0);
    EXPECT_TRUE(escenario.DarRegistro().DarDinamicos().empty());
}

TEST_F(EscenarioVisualTest, AMissingBlobShadowTextureIsToldOnceAndFailsInit) {
    // The folder is already filled by SetUp and Init has not run yet, so this is the moment to
    // take the file away.
    fs::remove(carpeta.Dentro("FX/SHADOW.TGA"));
    EXPECT_EQ(Iniciar(), 1);
    ASSERT_EQ(escritorio.cajas.size(), 1u);
    EXPECT_EQ(escritorio.cajas[0].texto, "No encuentro el fichero FX\\SHADOW.TGA");
    EXPECT_EQ(escritorio.cajas[0].titulo, "ERROR");
    // A failed Init keeps no partial set: every texture is null, not just the one whose file is
    // gone.
    for (int32_t i = 0; i < kNumTexturasFX; i++) {
        EXPECT_EQ(escenario.DarTexturaFX(i), nullptr) << i;
    }
    EXPECT_FALSE(escenario.EstaIniciado());
}

TEST_F(EscenarioVisualTest, WithoutTerrainTheStepsSkipItAndRaysHitNothing) {
    ASSERT_EQ(Iniciar(), 0);
    EXPECT_EQ(escenario.DarTerreno(), nullptr);
    const TVector3 desde = CrearVector3(10, 50, 10);
    const TVector3 hacia = CrearVector3(10, -10, 10);
    // The three results may be null when the caller wants no more than hit or miss, as here over a
    // scenery with no ground.
    EXPECT_FALSE(escenario.IntersectarTerreno(&desde, &hacia, nullptr, nullptr, nullptr));

    escenario.Update(3);
    escenario.Preparar(&pantalla.contexto, 0.25f, false);
    // Leaves a count behind on purpose, so the zero read after Render shows that the frame cleared
    // it.
    SumarPoligonosFrame(7);
    // Cleared last before Render, since the full list of render states is compared and earlier
    // calls would add to it. The ambient value 4286611584 is 0xFF808080.
    plat::RecordingGfx::Log().clear();
    escenario.Render(&pantalla.contexto, 0);
    // Half-grey ambient light, lighting off.
    EXPECT_EQ(plat::RecordingGfx::Calls("SetRenderState"),
              (std::vector<std::string>{"SetRenderState 139 4286611584", "SetRenderState 137 0"}));
    // One update after Update(3): the counter counts calls and takes nothing from the tick number
    // it is given.
    EXPECT_EQ(escenario.DarActualizaciones(), 1u);
    EXPECT_FLOAT_EQ(escenario.DarInterpolacion(), 0.25f);
    EXPECT_EQ(escenario.DarMarco(), 1u);
    EXPECT_EQ(DarPoligonosFrame(), 0u) << "a frame starts its polygon count afresh";
    EXPECT_TRUE(prueba::Dibujos().empty());

    // The interface's names reach the same steps.
    IEscenarioVisual& mundo = escenario;
    // The counters go on from 1 to 2 for both updates and frames, which shows that the interface
    // keeps no counts of its own.
    mundo.Actualizar(4);
    mundo.Preparar(&pantalla.contexto, 0.5f, true);
    mundo.Render(&pantalla.contexto, true);
    EXPECT_EQ(escenario.DarActualizaciones(), 2u);
    EXPECT_FLOAT_EQ(escenario.DarInterpolacion(), 0.5f);
    EXPECT_EQ(escenario.DarMarco(), 2u);
}

TEST_F(EscenarioVisualTest, NothingIsPreparedOrDrawnWithoutAContext) {
    ASSERT_EQ(Iniciar(), 0);
    // The cast gives the null a type, so that the overload taking a context is chosen. The
    // fraction 0.75 must not be stored: the interpolation read below is still 0.
    escenario.Preparar(static_cast<CRenderContext*>(nullptr), 0.75f, false);
    escenario.Render(static_cast<CRenderContext*>(nullptr), 0);
    EXPECT_EQ(escenario.DarMarco(), 0u);
    EXPECT_FLOAT_EQ(escenario.DarInterpolacion(), 0.0f);
}

TEST_F(EscenarioVisualTest, GraphicObjectsShareTheirFolderModelAndGoByHandle) {
    ASSERT_EQ(Iniciar(), 0);
    const int32_t a = Crear(".\\OBJ\\", "velite");
    // Same folder and name in another letter case, yet the same model: the cache compares paths
    // without regard to case. The copy in OBJMAPA is a second model although its file is
    // identical, hence two models for three objects.
    const int32_t b = Crear(".\\obj\\", "VELITE");
    const int32_t mapa = Crear(".\\OBJMAPA\\", "velite");
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    ASSERT_NE(a, b);
    EXPECT_EQ(escenario.DarCacheModelos().DarNumModelos(), 2);
    ASSERT_NE(escenario.DarObjetoGrafico(a), nullptr);
    EXPECT_EQ(escenario.DarObjetoGrafico(a)->DarModelo(), escenario.DarObjetoGrafico(b)->DarModelo());
    EXPECT_NE(escenario.DarObjetoGrafico(mapa)->DarModelo(),
              escenario.DarObjetoGrafico(a)->DarModelo());

    EXPECT_EQ(escenario.LiberarObjetoGrafico(a), 2);
    EXPECT_EQ(escenario.DarObjetoGrafico(a), nullptr);
    // A handle already released answers 0 and changes nothing, so releasing twice does no harm.
    EXPECT_EQ(escenario.LiberarObjetoGrafico(a), 0);
    EXPECT_EQ(escenario.DarCacheModelos().DarNumModelos(), 2) << "models stay in the cache";
    EXPECT_GT(escenario.DarNumTexturasTotal(), escenario.DarNumTexturas());
}

TEST_F(EscenarioVisualTest, TheInterfaceMakesOrdinaryAndFixedObjectsAndAnswersMinusOneOnFailure) {
    ASSERT_EQ(Iniciar(), 0);
    IEscenarioVisual& mundo = escenario;
    const int32_t ordinario = mundo.CrearObjetoGrafico(".\\OBJ\\", "velite");
    // The type decides which of the registry's lists the object joins: this one goes to the fixed
    // list, the ordinary one above to the dynamic list. Each list therefore holds exactly one.
    const int32_t fijo = mundo.CrearObjetoGraficoTipo(".\\OBJ\\", "velite", kObjetoGraficoFijo);
    ASSERT_GT(ordinario, 0);
    ASSERT_GT(fijo, 0);
    EXPECT_EQ(escenario.DarRegistro().DarDinamicos().size(), 1u);
    EXPECT_EQ(escenario.DarRegistro().DarFijos().size(), 1u);
    EXPECT_NE(mundo.DarObjetoGrafico(fijo), nullptr);
    // Real handles are above 0, so -1 cannot be mistaken for one.
    EXPECT_EQ(mundo.CrearObjetoGrafico(".\\OBJ\\", "no_existe"), -1);
    mundo.DestruirObjetoGrafico(fijo);
    EXPECT_TRUE(escenario.DarRegistro().DarFijos().empty());
    EXPECT_EQ(mundo.DarObjetoGrafico(fijo), nullptr);

    escenario.End();
    EXPECT_EQ(mundo.CrearObjetoGrafico(".\\OBJ\\", "velite"), -1) << "no models after End";
}

TEST_F(EscenarioVisualTest, TheTerrainLoadsOverTheWorldsGridAndIsPickedOnceListed) {
    ASSERT_EQ(Iniciar(), 0);
    ASSERT_EQ(CargarTerreno(), 0);
    ASSERT_NE(escenario.DarTerreno(), nullptr);
    EXPECT_EQ(escenario.DarTerreno()->DarColumnas(), 64);
    // A vertical ray through the middle of the cell at column 32, row 20. Being half a cell from
    // each border, it leaves no doubt about which cell is hit, and its height can be compared with
    // alturas at the same point.
    const TVector3 desde = CrearVector3(32.5f, 50, 20.5f);
    const TVector3 hacia = CrearVector3(32.5f, -10, 20.5f);
    TVector3 punto;
    int32_t columna = -1;
    int32_t fila = -1;
    EXPECT_FALSE(escenario.IntersectarTerreno(&desde, &hacia, &punto, &columna, &fila))
        << "nothing is listed before a prepare";

    // The order matters: the view is set, Preparar lists the cells it sees, and picking then
    // searches those listed cells. Before this the same ray misses although the terrain is loaded.
    MirarMapa();
    escenario.Preparar(&pantalla.contexto, 0.5f, false);
    ASSERT_TRUE(escenario.IntersectarTerreno(&desde, &hacia, &punto, &columna, &fila));
    EXPECT_EQ(columna, 32);
    EXPECT_EQ(fila, 20);
    EXPECT_NEAR(punto.y, alturas.DarAltura(32.5f, 20.5f), 1e-3f);

    // Asks for the light to be worked out again; Render does it and clears the request, as checked
    // below.
    escenario.DarTerrenoVisual()->MarcarCambiado();
    prueba::Dibujos().clear();
    escenario.Render(&pantalla.contexto, 0);
    EXPECT_FALSE(prueba::Dibujos().empty());
    EXPECT_FALSE(escenario.DarTerrenoVisual()->DarPeticionIluminar())
        << "the frame's relight is done";
    EXPECT_GT(DarPoligonosFrame(), 0u) << "the overlay counts the ground's triangles";

    // Hidden terrain is neither prepared nor drawn.
    escenario.PonerTerrenoMostrado(false);
    prueba::Dibujos().clear();
    escenario.Render(&pantalla.contexto, 0);
    EXPECT_TRUE(prueba::Dibujos().empty());
}

TEST_F(EscenarioVisualTest, TheWholeMapDrawsEveryCellWithoutAPrepare) {
    ASSERT_EQ(Iniciar(), 0);
    ASSERT_EQ(CargarTerreno(), 0);
    MirarMapa();
    // The last argument is true here, where the other tests over loaded terrain pass false. Render
    // gets the matching whole-map flag.
    escenario.Preparar(&pantalla.contexto, 0.0f, true);
    prueba::Dibujos().clear();
    escenario.Render(&pantalla.contexto, kRenderMapaCompleto);
    EXPECT_FALSE(prueba::Dibujos().empty());
    EXPECT_GT(escenario.DarTerrenoVisual()->DarCeldasListadas(0), 2212);
}

TEST_F(EscenarioVisualTest, AMissingTerrainFileLeavesTheSceneryWithoutTerrain) {
    ASSERT_EQ(Iniciar(), 0);
    // Loads a good terrain first, so the null after the failed load shows that the old ground is
    // let go and not kept in use.
    ASSERT_EQ(CargarTerreno(), 0);
    EXPECT_NE(escenario.CargarEscenarioVisual("Mapas\\Nada\\Nada.ter", 0), 0);
    EXPECT_EQ(escenario.DarTerreno(), nullptr);
    EXPECT_NE(escenario.Cargar(nullptr), 0);
}

TEST_F(EscenarioVisualTest, EachTickStepsTheCloudsAndARestoreAsksForARelight) {
    ASSERT_EQ(Iniciar(), 0);
    ASSERT_EQ(CargarTerreno(), 0);
    CTerrenoVisual* terreno = escenario.DarTerrenoVisual();
    // Clears the request left by loading, so that if it is set again afterwards Restaurar must
    // have set it.
    terreno->LimpiarPeticionIluminar();
    ASSERT_EQ(escenario.Restaurar(*pantalla.DarRenderDevice(), *pantalla.display.DarDirectDraw()),
              0);
    EXPECT_TRUE(terreno->DarPeticionIluminar());

    // The strength is set before the tick because it is the tick that takes it over. PrepararNubes
    // follows it and the value is read last.
    terreno->PonerIntensidadNubes(255);
    escenario.Update(1);
    terreno->PrepararNubes(0.0f, false);
    EXPECT_EQ(terreno->DarIntensidadNubes(), 255) << "the tick took the new strength";
}

TEST_F(EscenarioVisualTest, TheMissionsChimneySmokeIsLaunchedSteppedAndDrawnByItsId) {
    ASSERT_EQ(Iniciar(), 0);
    ASSERT_EQ(CargarTerreno(), 0);
    CListaEfectos* lista = escenario.DarListaEfectos();
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->DarTerreno(), escenario.DarTerrenoVisual()) << "the list lights by the ground";
    IEscenarioVisual& mundo = escenario;
    ASSERT_EQ(mundo.DarGestorEfectos(), lista->DarGestor());

    // The field belongs to the test, which steps it before each tick of the scenery; the generator
    // receives a plain pointer to it.
    std::unique_ptr<ICampoViento> viento(mundo.CrearCampoViento(4));
    ASSERT_NE(viento, nullptr);
    TGeneradorParticulas chimenea;
    chimenea.posicion = CrearVector3(32, alturas.DarAltura(32, 20) + 2.0f, 20);
    chimenea.tipo = GENERADOR_HUMO_CHIMENEA;
    // Starts at -1 so that a launch reporting success without giving an id is noticed.
    int32_t id = -1;
    ASSERT_EQ(mundo.LanzarGeneradorParticulas(chimenea, viento.get(), &id), 0);
    ASSERT_NE(id, -1);
    CEfecto* humo = lista->DarGestor()->BuscarPorId(id);
    ASSERT_NE(humo, nullptr);
    EXPECT_TRUE(lista->IsRegistrado(humo->DarIdRegistro()));

    MirarMapa();
    // Thirty ticks of 66 ms, nearly two seconds, give the chimney time to put out particles before
    // the buffer is looked at.
    for (uint32_t tick = 1; tick <= 30; tick++) {
        viento->Actualizar();
        escenario.Update(tick);
    }
    EXPECT_EQ(lista->DarNumActualizaciones(), 30u) << "every tick steps the list";
    EXPECT_GT(humo->DarBuffer(humo->DarActual()).DarNumero(), 0) << "the chimney smokes";
    escenario.Preparar(&pantalla.contexto, 0.5f, false);
    // Counts the draws of one frame with the smoke in it. No tick runs between this frame and the
    // one after the release, and both use the fraction 0.5, so the smoke is what differs between
    // them.
    const size_t conHumo = [&] {
        prueba::Dibujos().clear();
        escenario.Render(&pantalla.contexto, 0);
        return prueba::Dibujos().size();
    }();

    // The top byte is dropped: 0xFF203040 goes in and 0x203040 is kept.
    mundo.PonerColorEfecto(id, 0xFF203040);
    EXPECT_EQ(humo->DarColor(), 0x203040u);
    mundo.LiberarEfecto(id);
    EXPECT_EQ(lista->DarGestor()->BuscarPorId(id), nullptr);
    mundo.LiberarEfecto(id);  // an id that names nothing any more
    escenario.Preparar(&pantalla.contexto, 0.5f, false);
    prueba::Dibujos().clear();
    escenario.Render(&pantalla.contexto, 0);
    EXPECT_LT(prueba::Dibujos().size(), conHumo) << "the smoke was among the frame's draws";
}

TEST_F(EscenarioVisualTest, TheTroopIconFramesAreTheirEffectCellsAndTheListEndsWithTheScenery) {
    IEscenarioVisual& mundo = escenario;
    EXPECT_EQ(mundo.DarTexturaMarco(34), nullptr) << "nothing before Init";
    // Any value other than -1 will do; it shows that a failed launch overwrites the caller's id
    // and does not leave an old one standing.
    int32_t id = 7;
    EXPECT_EQ(mundo.LanzarGeneradorParticulas(TGeneradorParticulas{}, nullptr, &id), -1);
    EXPECT_EQ(id, -1);
    ASSERT_EQ(Iniciar(), 0);
    EXPECT_NE(mundo.DarTexturaMarco(34), nullptr);
    EXPECT_NE(mundo.DarTexturaMarco(36), nullptr);
    EXPECT_NE(mundo.DarTexturaMarco(34), mundo.DarTexturaMarco(36));
    // Numbers between and below the known frames answer null, so a caller has to check the
    // pointer.
    EXPECT_EQ(mundo.DarTexturaMarco(35), nullptr);
    EXPECT_EQ(mundo.DarTexturaMarco(0), nullptr);
    escenario.End();
    EXPECT_EQ(escenario.DarListaEfectos(), nullptr);
    EXPECT_EQ(mundo.DarGestorEfectos(), nullptr);
}

TEST_F(EscenarioVisualTest, AMissingParticleSheetFailsInit) {
    // The particle sheet is needed as much as the shadow texture: without it Init answers 1 and
    // the scenery stays unstarted.
    fs::remove(carpeta.Dentro("FX/Particulas1.tga"));
    EXPECT_EQ(Iniciar(), 1);
    EXPECT_FALSE(escenario.EstaIniciado());
}

TEST_F(EscenarioVisualTest, TheWindCoversTheLoadedTerrainAndRunsAtItsCalmPace) {
    ASSERT_EQ(Iniciar(), 0);
    EXPECT_EQ(escenario.DarViento(), nullptr) << "no wind without terrain";
    ASSERT_EQ(CargarTerreno(), 0);
    const CViento* viento = escenario.DarViento();
    ASSERT_NE(viento, nullptr);
    ASSERT_FALSE(viento->DarRafagas().empty());
    // Four ticks at 0.15 each bring the phase to 0.6.
    for (uint32_t tick = 1; tick <= 4; tick++) {
        escenario.Update(tick);
    }
    EXPECT_NEAR(viento->DarFase(), 0.6f, 1e-4f) << "0.15 a tick without weather";
    // Two thousand ticks, over two minutes at 66 ms each, let the gusts travel far enough to cross
    // the map's border if nothing held them. One unit of slack is allowed beyond samples 0 to 65.
    for (int i = 0; i < 2000; i++) {
        escenario.Update(5);
        for (const TRafaga& rafaga : viento->DarRafagas()) {
            ASSERT_GE(rafaga.posicion.x, -1.0f);
            ASSERT_LE(rafaga.posicion.x, 66.0f) << "gusts stay over the map's 65 samples";
            ASSERT_GE(rafaga.posicion.z, -1.0f);
            ASSERT_LE(rafaga.posicion.z, 66.0f);
        }
    }
    escenario.Preparar(&pantalla.contexto, 0.5f, false);
    // Halfway between the last two ticks: a phase of 0.6 would follow 0.45 and be drawn at 0.525.
    // The tolerance is wider than above because the phase has been added up over some two thousand
    // steps.
    EXPECT_NEAR(viento->DarFaseInterpolada(),
                (viento->DarFase() + (viento->DarFase() - 0.15f)) * 0.5f, 1e-2f);
}

TEST_F(EscenarioVisualTest, TheMeadowGrowsOnTheTerrainAndIsDrawnAfterIt) {
    ASSERT_EQ(Iniciar(), 0);
    IEscenarioVisual& mundo = escenario;
    // The meadow needs ground to stand on, so the order is Init, terrain, meadow; out of order it
    // answers 1 and leaves none.
    EXPECT_EQ(mundo.CargarGraficosPraderas(escenario_muestra::kModeloPradera), 1)
        << "no meadow without terrain";
    EXPECT_EQ(mundo.DarPraderaVisual(), nullptr);
    ASSERT_EQ(CargarTerreno(), 0);
    EXPECT_EQ(mundo.CargarGraficosPraderas("NoHay"), 1);
    EXPECT_EQ(mundo.DarPraderaVisual(), nullptr);
    ASSERT_EQ(mundo.CargarGraficosPraderas(escenario_muestra::kModeloPradera), 0);
    EXPECT_STREQ(escenario.DarNombrePradera(), escenario_muestra::kModeloPradera);
    CPradera* pradera = escenario.DarPradera();
    ASSERT_NE(pradera, nullptr);
    EXPECT_EQ(mundo.DarPraderaVisual(), pradera);

    THierbaPradera hierba;
    hierba.modelo = 2;
    hierba.color[2] = 200;
    // A block of three by three cells around (32, 20). Cell (40, 20) lies outside it, so its state
    // depends on the refused write alone.
    for (int32_t r = 19; r <= 21; r++) {
        for (int32_t c = 31; c <= 33; c++) mundo.PonerHierbaPradera(c, r, hierba);
    }
    // Cut to a byte, 256 would become 0 and pass for another model number, so it has to be refused
    // before it is stored.
    hierba.modelo = 256;  // wider than the file's byte: ignored
    mundo.PonerHierbaPradera(40, 20, hierba);
    ASSERT_NE(pradera->DarCelda(32, 20), nullptr);
    EXPECT_EQ(pradera->DarCelda(32, 20)->modelo, 2);
    EXPECT_EQ(pradera->DarCelda(32, 20)->color[2], 200);
    EXPECT_EQ(pradera->DarCelda(40, 20)->modelo, kSinHierba);

    escenario.Update(1);
    escenario.Update(2);
    MirarMapa();
    // Needed after the ticks: this is where the phase for drawing is worked out and the view's
    // grass is chosen for Render.
    escenario.Preparar(&pantalla.contexto, 0.5f, false);
    EXPECT_NE(pradera->DarFaseDibujo(), 0.0f) << "the sway runs with the ticks";
    escenario.Render(&pantalla.contexto, 0);
    EXPECT_GT(pradera->DarLotesEnviados(), 0);

    // A new terrain drops the meadow that grew on the old one.
    ASSERT_EQ(CargarTerreno(), 0);
    EXPECT_EQ(mundo.DarPraderaVisual(), nullptr);
}

TEST_F(EscenarioVisualTest, TheMeterHearsWhereEachPartOfTheFrameBeginsAndItsEnd) {
    ASSERT_EQ(Iniciar(), 0);
    ASSERT_EQ(CargarTerreno(), 0);
    // Handed over as a pointer to a local, so it is taken away again with null before the test
    // ends.
    CMedidorPrueba medidor;
    escenario.PonerMedidorPartes(&medidor);
    CObjetoGrafico* soldado = escenario.DarObjetoGrafico(Crear(".\\OBJ\\", "velite"));
    ASSERT_NE(soldado, nullptr);
    // Stood on the ground inside MirarMapa's view and made visible; otherwise the dynamic part
    // would begin but have nothing to draw.
    soldado->PonerTransformacion(TCuaternion{}, CrearVector3(32, alturas.DarAltura(32, 24), 24));
    soldado->PonerVisible(true);
    MirarMapa();
    escenario.Preparar(&pantalla.contexto, 0.5f, false);
    // The meter's counts and the final size must start from the same empty list for the
    // comparisons below to hold.
    prueba::Dibujos().clear();
    escenario.Render(&pantalla.contexto, 0);

    ASSERT_FALSE(medidor.partes.empty());
    EXPECT_EQ(medidor.partes.front(), EParteFrame::Terreno);
    EXPECT_EQ(medidor.partes.back(), EParteFrame::Efectos) << "the weather is drawn last";
    EXPECT_EQ(medidor.terminados, 1);
    // Equal counts mean that nothing was drawn after Terminar.
    EXPECT_EQ(medidor.dibujosAlTerminar, prueba::Dibujos().size()) << "every draw is in a part";
    EXPECT_GT(medidor.DibujosDe(EParteFrame::Terreno), 0u);
    EXPECT_GT(medidor.DibujosDe(EParteFrame::Dinamicos), 0u) << "the soldier";
    EXPECT_EQ(medidor.DibujosDe(EParteFrame::Recogida), 0u) << "collecting draws nothing";

    // Hidden terrain is no part of the frame; without a meter the frame is drawn the same.
    medidor.Vaciar();
    escenario.PonerTerrenoMostrado(false);
    escenario.Render(&pantalla.contexto, 0);
    EXPECT_EQ(medidor.partes.front(), EParteFrame::Recogida);
    // Two, since Vaciar left the first frame's end counted. The last Render, with no meter set,
    // leaves it there.
    EXPECT_EQ(medidor.terminados, 2);
    escenario.PonerMedidorPartes(nullptr);
    escenario.Render(&pantalla.contexto, 0);
    EXPECT_EQ(medidor.terminados, 2);
}

}  // namespace
