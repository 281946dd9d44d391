// The interface's block of a saved game: what it keeps through a save and a load, what a save
// refuses, and how each cut of the block fails with the step it cut.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "interface/EscenaInterfaz.h"
#include "interface/PanelTutorial.h"
#include "tests/base/PasoArchivo.h"
#include "tests/interface/PartidaInterfazPrueba.h"
#include "world/ContextoSerializacion.h"

class InterfazGuardadoTest : public PartidaInterfazTest {
protected:
    using IJ = CInterfazJuego;

    void SetUp() override {
        PartidaInterfazTest::SetUp();
        escena.Init(&camara, nullptr);
        interfaz.PonerEscena(&escena);
        carpeta = std::filesystem::temp_directory_path() /
                  ("varnholt_guardado_ij_" + std::to_string(::getpid()));
        std::filesystem::create_directories(carpeta);
    }
    void TearDown() override {
        std::filesystem::remove_all(carpeta);
        PartidaInterfazTest::TearDown();
    }

    std::string Ruta(const char* nombre) const { return (carpeta / nombre).string(); }
    int Pasar(const std::string& ruta, bool escribir) {
        CContextoSerializacion contexto;
        contexto.PonerMundo(&mundo);
        return prueba::Pasar(ruta, escribir, [&](CArchivo* archivo) {
            return interfaz.Serializar(archivo, &contexto);
        });
    }
    // The block of the interface as it stands.
    std::string Bloque() {
        const std::string ruta = Ruta("bloque.sav");
        EXPECT_EQ(Pasar(ruta, true), 0);
        return Leer(ruta);
    }
    static std::string Leer(const std::string& ruta) {
        std::ifstream f(ruta, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    int Cargar(const std::string& bytes) {
        const std::string ruta = Ruta("cargado.sav");
        std::ofstream(ruta, std::ios::binary) << bytes;
        return Pasar(ruta, false);
    }

    // Two troops of Roma selected, in groups 3 and 5, with notices, camera orders, a watch, a
    // tutorial with its panel hidden, a tip, and a voice-over waiting at a synchronisation point.
    void LlenarEstado() {
        primera = Tropa(roma, 6.0f, 6.0f);
        segunda = Tropa(roma, 14.0f, 12.0f);
        ASSERT_NE(primera, nullptr);
        ASSERT_NE(segunda, nullptr);
        interfaz.SeleccionarEnte(primera, true);
        interfaz.SeleccionarEnte(segunda, true);
        interfaz.AsignarNumeroGrupo(3, primera->DarHandle());
        interfaz.AsignarNumeroGrupo(5, segunda->DarHandle());
        interfaz.AnyadirAviso(Aviso(AVISO_CONSTRUCCION, 2.0f, 3.0f, segunda->DarHandle()));
        interfaz.AnyadirAviso(Aviso(AVISO_PUNTO_MARCADO, 18.0f, 1.0f, -1));
        camara.EncolarPuntoMira(CrearVector3(4.0f, 0.0f, 4.0f), 500.0f);
        camara.EncolarPausa(250.0f);
        interfaz.DarVigilanciaOrdenes()->VigilarTipoUnidad(22, 7, "Legion", nullptr);
        interfaz.CrearPanelTutorial(-1, -1);
        interfaz.AnyadirPasoTutorial("LTEXT_PASO_UNO", "LTEXT_TITULO_UNO");
        interfaz.AnyadirPasoTutorial("LTEXT_PASO_DOS", "LTEXT_TITULO_DOS");
        interfaz.AnyadirTip("LTEXT_TIP", "LTEXT_TIP_TITULO");
        escena.AnyadirLocucion("VOZ1", "LTEXT_VOZ", 2000, 0, 0);
        escena.AnyadirPuntoSincronia();
        interfaz.PonerDestinatarioChat(CHAT_JUGADOR, u"Galia");
        for (int i = 0; i < 9; i++) interfaz.Tick();
    }
    TAvisoJuego Aviso(int32_t tipo, float x, float z, int32_t id) const {
        TAvisoJuego aviso;
        aviso.tipo = tipo;
        aviso.vida = 225;
        aviso.destello = 50;
        aviso.idEnte = id;
        aviso.valor = id >= 0 ? TIPO_TROPA : 0;
        aviso.punto = CrearVector2D(x, z);
        return aviso;
    }
    // Where the step's bytes begin: the shortest cut that fails at it or later (the steps fail in
    // block order, so the cuts can be halved).
    size_t InicioPaso(const std::string& bloque, int codigo) {
        size_t desde = 0;
        size_t hasta = bloque.size();
        while (desde < hasta) {
            const size_t medio = (desde + hasta) / 2;
            const int fallo = Cargar(bloque.substr(0, medio));
            if (fallo == 0 || fallo >= codigo) {
                hasta = medio;
            } else {
                desde = medio + 1;
            }
        }
        return desde;
    }

    CEscenaInterfaz escena;
    std::filesystem::path carpeta;
    CTropa* primera = nullptr;
    CTropa* segunda = nullptr;
};

TEST_F(InterfazGuardadoTest, ASaveLoadedAndSavedAgainIsTheSameBlock) {
    LlenarEstado();
    const std::string bloque = Bloque();
    const int32_t ticks = interfaz.DarNumTicks();
    const size_t ordenesCamara = camara.ordenes.size();
    const std::optional<TRefEnte> refAviso = interfaz.DarAvisos()[0]->ref;
    ASSERT_TRUE(refAviso.has_value());

    // Everything the block holds is changed before it is loaded back.
    interfaz.DeseleccionarTipo(-1);
    interfaz.VaciarGrupoSeleccion(3, 0);
    camara.VaciarOrdenes();
    interfaz.DarVigilanciaOrdenes()->QuitarVigilancias(7);
    escena.VaciarLocuciones();
    interfaz.DestruirPanelTutorial();
    interfaz.PonerDestinatarioChat(CHAT_TODOS, u"");
    for (int i = 0; i < 4; i++) interfaz.Tick();

    ASSERT_EQ(Cargar(bloque), 0);
    EXPECT_EQ(interfaz.DarSeleccion().size(), 2u);
    EXPECT_TRUE(interfaz.ContieneTropa(primera->DarHandle()));
    EXPECT_TRUE(interfaz.ContieneTropa(segunda->DarHandle()));
    EXPECT_EQ(interfaz.DarGrupo(3), std::vector<int32_t>{primera->DarHandle()});
    EXPECT_EQ(interfaz.DarGrupo(5), std::vector<int32_t>{segunda->DarHandle()});
    ASSERT_EQ(interfaz.DarAvisos().size(), 2u);
    EXPECT_EQ(interfaz.DarAvisos()[0]->ref, refAviso);
    EXPECT_FALSE(interfaz.DarAvisos()[1]->ref.has_value());
    EXPECT_EQ(camara.ordenes.size(), ordenesCamara);
    EXPECT_EQ(interfaz.DarDatosTutorial().DarNumPasos(), 2);
    ASSERT_NE(interfaz.DarPanelTutorialGUI(), nullptr);
    EXPECT_TRUE(interfaz.DarPanelTutorialGUI()->TieneFlags(F_HIDDEN));
    EXPECT_EQ(escena.DarLocuciones().DarLocuciones().size(), 2u);
    EXPECT_EQ(escena.DarEspera().DarPendientes(), 1);
    EXPECT_EQ(interfaz.DarDestinatarioChat(), CHAT_JUGADOR);
    EXPECT_EQ(std::u16string(interfaz.DarNombreDestinatario()), u"Galia");
    EXPECT_EQ(interfaz.DarNumTicks(), ticks);

    EXPECT_TRUE(Bloque() == bloque) << "a second save differs from the first";
}

TEST_F(InterfazGuardadoTest, AGameWithNothingSelectedLoadsEmptyListsAndTheSameTick) {
    Tropa(roma, 6.0f, 6.0f);
    for (int i = 0; i < 5; i++) interfaz.Tick();
    const std::string bloque = Bloque();
    interfaz.SeleccionarEnte(Tropa(roma, 12.0f, 12.0f), true);
    for (int i = 0; i < 3; i++) interfaz.Tick();

    ASSERT_EQ(Cargar(bloque), 0);
    EXPECT_TRUE(interfaz.DarSeleccion().empty());
    EXPECT_TRUE(interfaz.DarAvisos().empty());
    EXPECT_EQ(interfaz.DarRefActiva(), nullptr);
    EXPECT_EQ(interfaz.DarNumTicks(), 5);
    for (int32_t grupo = 0; grupo < IJ::kNumGrupos; grupo++) {
        EXPECT_TRUE(interfaz.DarGrupo(grupo).empty()) << grupo;
    }
}

// The active reference is the one list entry the interface lets a caller point anywhere.
TEST_F(InterfazGuardadoTest, AReferenceTheInterfaceDoesNotHoldFailsTheSave) {
    interfaz.SeleccionarEnte(Tropa(roma, 6.0f, 6.0f), true);
    TRefEnte ajena{99, REF_TROPA};
    interfaz.PonerRefActiva(&ajena);
    EXPECT_EQ(Pasar(Ruta("ajena.sav"), true), IJ::GUARDADO_REF_ACTIVA);
    interfaz.PonerRefActiva(nullptr);
    EXPECT_EQ(Pasar(Ruta("sana.sav"), true), 0);
}

// Every step with bytes of its own, in block order (the block marks take none when the archive
// does not skip blocks).
constexpr int32_t kPasosConBytes[] = {
    CInterfazJuego::GUARDADO_TUTORIAL,       CInterfazJuego::GUARDADO_AVISOS,
    CInterfazJuego::GUARDADO_GRUPOS,         CInterfazJuego::GUARDADO_CIVILIZACION,
    CInterfazJuego::GUARDADO_REFERENCIAS,    CInterfazJuego::GUARDADO_LISTAS,
    CInterfazJuego::GUARDADO_REFS_TROPAS,    CInterfazJuego::GUARDADO_SELECCION_ANTERIOR,
    CInterfazJuego::GUARDADO_REF_ACTIVA,     CInterfazJuego::GUARDADO_RESTRICCIONES,
    CInterfazJuego::GUARDADO_ESCAPE,         CInterfazJuego::GUARDADO_PANEL_TUTORIAL,
    CInterfazJuego::GUARDADO_CAMARA,         CInterfazJuego::GUARDADO_VIGILANCIAS,
    CInterfazJuego::GUARDADO_ESPERA,         CInterfazJuego::GUARDADO_LOCUCIONES,
    CInterfazJuego::GUARDADO_VERSION,        CInterfazJuego::GUARDADO_TICKS,
    CInterfazJuego::GUARDADO_VERSION_AVISOS, CInterfazJuego::GUARDADO_AVISO_ACTUAL,
    CInterfazJuego::GUARDADO_VELOCIDAD,      CInterfazJuego::GUARDADO_CHAT,
    CInterfazJuego::GUARDADO_PUNTO_AVISO};

// A cut at the first and at the last byte of each step fails with that step, and after it every
// selected reference is still one the interface holds.
TEST_F(InterfazGuardadoTest, EachCutOfAGoodBlockFailsWithTheStepItCut) {
    LlenarEstado();
    const std::string bloque = Bloque();
    std::vector<size_t> inicios;
    for (const int32_t paso : kPasosConBytes) inicios.push_back(InicioPaso(bloque, paso));
    inicios.push_back(bloque.size());
    for (size_t i = 0; i + 1 < inicios.size(); i++) {
        ASSERT_LT(inicios[i], inicios[i + 1]) << kPasosConBytes[i] << " holds no bytes";
        for (const size_t corte : {inicios[i], inicios[i + 1] - 1}) {
            EXPECT_EQ(Cargar(bloque.substr(0, corte)), kPasosConBytes[i]) << "cut at " << corte;
            for (const TRefEnte* ref : interfaz.DarSeleccion()) {
                EXPECT_EQ(interfaz.BuscarRef(ref->id, ref->tipo), ref) << "cut at " << corte;
            }
        }
    }
    EXPECT_EQ(inicios[0], 0u);
    EXPECT_EQ(Cargar(bloque), 0);
}

// The camera's own block follows the tutorial panel's row and runs to the order watches.
TEST_F(InterfazGuardadoTest, TheCameraBlockComesAfterTheTutorialPanelsRow) {
    LlenarEstado();
    const std::string bloque = Bloque();
    const std::string soloCamara = Ruta("camara.sav");
    ASSERT_EQ(prueba::Pasar(soloCamara, true, [&](CArchivo* archivo) {
                  CContextoSerializacion contexto;
                  contexto.PonerMundo(&mundo);
                  return camara.Serializar(archivo, &contexto);
              }),
              0);
    const std::string camaraSola = Leer(soloCamara);
    const size_t camara0 = InicioPaso(bloque, IJ::GUARDADO_CAMARA);
    ASSERT_GT(camara0, 0u);
    EXPECT_EQ(Cargar(bloque.substr(0, camara0 - 1)), IJ::GUARDADO_PANEL_TUTORIAL);
    EXPECT_EQ(bloque.substr(camara0, camaraSola.size()), camaraSola);
    EXPECT_EQ(InicioPaso(bloque, IJ::GUARDADO_VIGILANCIAS), camara0 + camaraSola.size());
}

// A load that fails is answered by its step, with the interface left as it was.
struct TCasoDanyado {
    const char* caso;
    int32_t paso;      // the step whose bytes are changed
    size_t desplazamiento;  // where in the step the int32 goes
    int32_t valor;
};

TEST_F(InterfazGuardadoTest, DamagedBlocksFailAtTheirStepAndKeepTheInterfaceWhole) {
    LlenarEstado();
    const std::string bloque = Bloque();
    const TCasoDanyado casos[] = {
        {"notice count past the end", IJ::GUARDADO_AVISOS, 0, 0x7FFFFFFF},
        {"negative group count", IJ::GUARDADO_GRUPOS, 0, -3},
        {"ids of a group past the end", IJ::GUARDADO_GRUPOS, 5, 0x10000000},
        {"a civilization the world lacks", IJ::GUARDADO_CIVILIZACION, 1, 99},
        {"reference count past the end", IJ::GUARDADO_REFERENCIAS, 0, 0x20000000},
        {"a marked entry past the reference list", IJ::GUARDADO_LISTAS, 5, 5000},
    };
    for (const TCasoDanyado& caso : casos) {
        std::string danyado = bloque;
        std::memcpy(danyado.data() + InicioPaso(bloque, caso.paso) + caso.desplazamiento,
                    &caso.valor, sizeof caso.valor);
        // The selection before the load is what a failed one leaves.
        interfaz.DeseleccionarTipo(-1);
        interfaz.SeleccionarEnte(primera, true);
        EXPECT_EQ(Cargar(danyado), caso.paso) << caso.caso;
        ASSERT_EQ(interfaz.DarSeleccion().size(), 1u) << caso.caso;
        EXPECT_EQ(interfaz.DarSeleccion()[0], interfaz.BuscarRef(primera->DarHandle(), REF_TROPA));
        EXPECT_EQ(Pasar(Ruta("tras_fallo.sav"), true), 0) << caso.caso;
    }
}

TEST_F(InterfazGuardadoTest, AnEscapeHandleTheScriptDoesNotHoldFailsTheLoad) {
    interfaz.PonerSemaforoEscape(5);
    const std::string bloque = Bloque();
    interfaz.PonerSemaforoEscape(-1);
    EXPECT_EQ(Cargar(bloque), IJ::GUARDADO_ESCAPE);
    EXPECT_EQ(interfaz.DarSemaforoEscape(), -1);
}

TEST_F(InterfazGuardadoTest, WithoutAnArchiveOrAContextNothingHappens) {
    CContextoSerializacion contexto;
    EXPECT_EQ(interfaz.Serializar(nullptr, &contexto), 1);
    EXPECT_EQ(prueba::Pasar(Ruta("sin_contexto.sav"), true,
                            [&](CArchivo* archivo) { return interfaz.Serializar(archivo, nullptr); }),
              1);
}

// Group 0 written as absent: its presence byte cleared and its empty id list taken out.
TEST_F(InterfazGuardadoTest, AnAbsentGroupLoadsEmptyAndTheOthersKeepTheirNumbers) {
    LlenarEstado();
    const CTropa* tercera = Tropa(roma, 10.0f, 10.0f);
    ASSERT_NE(tercera, nullptr);
    interfaz.AsignarNumeroGrupo(0, tercera->DarHandle());
    const std::string bloque = Bloque();
    const size_t grupos = InicioPaso(bloque, IJ::GUARDADO_GRUPOS);
    std::string sinGrupo0 = bloque;
    sinGrupo0[grupos + 4] = '\0';
    sinGrupo0.erase(grupos + 5, 8);
    ASSERT_EQ(Cargar(sinGrupo0), 0);
    EXPECT_TRUE(interfaz.DarGrupo(0).empty());
    EXPECT_EQ(interfaz.DarGrupo(3), std::vector<int32_t>{primera->DarHandle()});
    EXPECT_EQ(interfaz.DarGrupo(5), std::vector<int32_t>{segunda->DarHandle()});
}
