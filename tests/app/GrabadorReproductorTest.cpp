// The recorder's saved games over the headless game mode and the sample mission: names, header,
// preview, random state, quick saves, save identity and damaged files.
#include "orders/GrabadorReproductor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/ModoAplicacion.h"
#include "app/ServiciosShellAplicacion.h"
#include "frontend/MenuCargarPartida.h"
#include "frontend/MenuFicheros.h"
#include "gui/DialogoPopupGUI.h"
#include "gui/EventoGUI.h"
#include "gui/StaticGUI.h"
#include "map/ZonaPradera.h"
#include "orders/Aleatorio.h"
#include "orders/MiniaturaPartida.h"
#include "tests/app/PartidaPrueba.h"
#include "tests/app/ServiciosPrueba.h"
#include "world/ListaObjetivos.h"
#include "world/Mundo.h"

namespace partida_prueba {

// --- saved games ---

TEST_F(GrabadorTest, NamesTakeTheDataRootAndTheGamExtension) {
    CModoAplicacionJuego modo;
    Empezar(modo);
    const fs::path absoluta = raiz / "fuera" / "Tres.gam";
    fs::create_directories(absoluta.parent_path());
    Escribir(Ruta("Savegame", "Uno.zzs"), "viejo");
    const struct {
        std::string nombre;
        std::string guardado;  // the recorder's name field
        fs::path fichero;
    } casos[] = {
        {"Savegame\\Uno.txt", RutaJuego("Savegame\\Uno.gam"), Ruta("Savegame", "Uno.gam")},
        {"Savegame\\Dos", RutaJuego("Savegame\\Dos.gam"), Ruta("Savegame", "Dos.gam")},
        {absoluta.string(), absoluta.string(), absoluta},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ASSERT_EQ(Grabador(modo)->GuardarPartida(caso.nombre.c_str()), 0);
        EXPECT_EQ(Grabador(modo)->DarNombre(), caso.guardado);
        EXPECT_TRUE(fs::exists(caso.fichero));
        EXPECT_STREQ(DarConfiguracion()->SAVE_GAME, caso.guardado.c_str());
    }
    EXPECT_FALSE(fs::exists(Ruta("Savegame", "Uno.zzs")));
    EXPECT_TRUE(HayLineaChat(modo, u"LTEXT_MSG_GAME_SAVED"));
}

TEST_F(GrabadorTest, TheHeaderNamesTheGameAndThePreviewEndsTheFile) {
    CModoAplicacionJuego modo;
    Empezar(modo);
    // Only this test's objectives: the sample script declares its own.
    modo.DarListaObjetivos()->Vaciar();
    ASSERT_TRUE(modo.DarListaObjetivos()->Agregar(1, "LTEXT_OBJ_UNO"));
    ASSERT_TRUE(modo.DarListaObjetivos()->Agregar(2, "LTEXT_OBJ_DOS"));
    ASSERT_TRUE(modo.DarListaObjetivos()->PonerEstado(2, OBJETIVO_CUMPLIDO));
    Jugar(modo, 20);
    ASSERT_EQ(Grabador(modo)->GuardarPartida("Savegame\\Cabecera"), 0);
    const std::string bytes = Bytes(Ruta("Savegame", "Cabecera.gam"));
    ASSERT_GT(bytes.size(), size_t(kBytesMiniatura));
    EXPECT_EQ(Entero(bytes, 0), kVersionPartida);
    EXPECT_EQ(Entero(bytes, 4), 0);
    const std::vector<int64_t>& secciones = Grabador(modo)->DarInicioSecciones();
    ASSERT_EQ(secciones.size(), 8u);
    const int64_t imagen = int64_t(bytes.size()) - kBytesMiniatura;
    EXPECT_EQ(secciones.back(), imagen - kBytesRegistroMiniatura);
    EXPECT_EQ(Entero(bytes, size_t(secciones.back())), imagen) << "the record says where it starts";
    EXPECT_TRUE(bytes.substr(bytes.size() - kBytesMiniatura) ==
                std::string(size_t(kBytesMiniatura), '\0'))
        << "headless, the preview is black";

    TCabeceraPartida cabecera;
    CGrabadorReproductor navegador;
    ASSERT_EQ(navegador.Init(nullptr, nullptr), 0);
    ASSERT_EQ(navegador.LeerCabeceraPartida("Savegame\\Cabecera.gam", &cabecera), 0);
    char fecha[kTamTextoPartida];
    char hora[kTamTextoPartida];
    DarFechaHoraPartida(fecha, hora, kTamTextoPartida);
    EXPECT_STREQ(cabecera.fecha, fecha);
    EXPECT_STREQ(cabecera.hora, hora);
    EXPECT_EQ(std::strlen(cabecera.hora), 8u);
    EXPECT_STREQ(cabecera.ficheroMision, kMisionMuestra);
    char nombreMision[kTamTextoPartida];
    CGrabadorReproductor::DarNombreMision(kMisionMuestra, nombreMision, kTamTextoPartida);
    EXPECT_STREQ(cabecera.nombreMision, nombreMision);
    EXPECT_STREQ(cabecera.escenario, modo.DarMundo()->DarFicheroEscenario(ESCENARIO_VISUAL));
    EXPECT_EQ(cabecera.tick, modo.DarTickMundo());
    EXPECT_FALSE(cabecera.jugadores.empty());
    ASSERT_EQ(cabecera.objetivos.size(), 2u);
    EXPECT_EQ(cabecera.objetivos[1].estado, OBJETIVO_CUMPLIDO);
    EXPECT_EQ(std::u16string(cabecera.objetivos[0].texto),
              std::u16string(modo.DarListaObjetivos()->DarObjetivo(0).texto));
}

// Version 9 files predate the interface block and version 10 ones the preview's record: they are
// refused by their version, before any section is read. Version 11 ones still read.
TEST_F(GrabadorTest, OlderVersionsAreRefusedByTheirHeader) {
    CModoAplicacionJuego modo;
    Empezar(modo);
    ASSERT_EQ(Grabador(modo)->GuardarPartida("Savegame\\Vieja"), 0);
    const std::string sana = Bytes(Ruta("Savegame", "Vieja.gam"));
    for (const int32_t version : {8, 9, 10}) {
        SCOPED_TRACE(version);
        std::string bytes = sana;
        PonerEntero(bytes, 0, version);
        Escribir(Ruta("Savegame", "Vieja.gam"), bytes);
        TCabeceraPartida cabecera;
        EXPECT_EQ(Grabador(modo)->LeerCabeceraPartida("Savegame\\Vieja", &cabecera), 1);
        escritorio.cajas.clear();
        EXPECT_NE(Grabador(modo)->CargarPartida("Savegame\\Vieja.gam"), 0);
        EXPECT_TRUE(HayLineaChat(modo, u"LTEXT_MSG_ERROR_LOADING_GAME"));
        ASSERT_EQ(escritorio.cajas.size(), 1u);
        EXPECT_NE(escritorio.cajas[0].texto.find("(cabecera)"), std::string::npos)
            << escritorio.cajas[0].texto;
    }
    // Version 11 files lack only the meadows' standing grass, which their load does without.
    std::string once = sana;
    PonerEntero(once, 0, kVersionPraderaEnPie - 1);
    Escribir(Ruta("Savegame", "Vieja.gam"), once);
    TCabeceraPartida cabecera;
    EXPECT_EQ(Grabador(modo)->LeerCabeceraPartida("Savegame\\Vieja", &cabecera), 0);
}

TEST_F(GrabadorTest, AfterALoadTheNextRandomDrawIsTheOneThatFollowedTheSave) {
    CModoAplicacionJuego origen;
    Empezar(origen);
    Jugar(origen, 30);
    ASSERT_EQ(Grabador(origen)->GuardarPartida("Savegame\\Azar"), 0);
    const int32_t siguiente = Aleatorio();
    Aleatorio();
    ASSERT_TRUE(origen.End());

    CModoAplicacionJuego destino;
    ASSERT_EQ(destino.Init(1), 0);
    ASSERT_EQ(Grabador(destino)->CargarPartida("Savegame\\Azar"), 0);
    EXPECT_EQ(Aleatorio(), siguiente);
}

// --- quick saves ---

TEST_F(GrabadorTest, QuickSavesRotateThroughTenAndQuickLoadPicksTheNewest) {
    const auto tocar = [&](const char* fichero, int segundos) {
        const fs::path ruta = Ruta("Savegame", fichero);
        Escribir(ruta, "x");
        fs::last_write_time(ruta, fs::file_time_type::clock::now() -
                                      std::chrono::hours(1) + std::chrono::seconds(segundos));
    };
    char nombre[kTamTextoPartida];
    EXPECT_FALSE(CGrabadorReproductor::DarNombreQuicksave(nombre, sizeof nombre, false))
        << "none present";
    ASSERT_TRUE(CGrabadorReproductor::DarNombreNuevoQuicksave(nombre, sizeof nombre));
    EXPECT_EQ(std::string(nombre), RutaJuego("Savegame\\QuicksaveGAM0.gam"));

    tocar("QuicksaveGAM.gam", 0);
    ASSERT_TRUE(CGrabadorReproductor::DarNombreQuicksave(nombre, sizeof nombre, false));
    EXPECT_EQ(std::string(nombre), RutaJuego("Savegame\\QuicksaveGAM.gam"))
        << "only the unnumbered file";

    for (int n = 0; n < kNumQuicksaves; n++) {
        tocar(("QuicksaveGAM" + std::to_string(n) + ".gam").c_str(), 10 * (n + 1));
    }
    ASSERT_TRUE(CGrabadorReproductor::DarNombreNuevoQuicksave(nombre, sizeof nombre));
    EXPECT_EQ(std::string(nombre), RutaJuego("Savegame\\QuicksaveGAM0.gam")) << "9 was newest";
    tocar("QuicksaveGAM0.gam", 200);
    ASSERT_TRUE(CGrabadorReproductor::DarNombreQuicksave(nombre, sizeof nombre, false));
    EXPECT_EQ(std::string(nombre), RutaJuego("Savegame\\QuicksaveGAM0.gam"));
    tocar("QuicksaveGAM3.gam", 200);
    ASSERT_TRUE(CGrabadorReproductor::DarNombreQuicksave(nombre, sizeof nombre, false));
    EXPECT_EQ(std::string(nombre), RutaJuego("Savegame\\QuicksaveGAM3.gam"))
        << "equal times: the higher number";
    tocar("QuicksaveSEC4.zzs", 0);
    ASSERT_TRUE(CGrabadorReproductor::DarNombreQuicksave(nombre, sizeof nombre, true));
    EXPECT_EQ(std::string(nombre), RutaJuego("Savegame\\QuicksaveSEC4.zzs"));
}

// A name cut to the buffer would be another file: the next quick save would overwrite it for
// ever and the quick load would miss it. Such names are refused, and so is a save under one.
TEST_F(GrabadorTest, NamesThatDoNotFitTheirBufferAreRefusedNotCut) {
    char nombre[kTamTextoPartida];
    const std::string larga(kTamTextoPartida - 20, 'r');
    Escribir(Ruta("Savegame", "QuicksaveGAM.gam"), "x");
    ASSERT_TRUE(CGrabadorReproductor::DarNombreNuevoQuicksave(nombre, sizeof nombre));
    EXPECT_FALSE(CGrabadorReproductor::DarNombreNuevoQuicksave(nombre, 40)) << "short buffer";
    EXPECT_FALSE(CGrabadorReproductor::DarNombreQuicksave(nombre, 40, false)) << "short buffer";

    CModoAplicacionJuego modo;
    Empezar(modo);
    EXPECT_NE(Grabador(modo)->GuardarPartida(("Savegame\\" + larga).c_str()), 0);
    EXPECT_TRUE(HayLineaChat(modo, u"LTEXT_MSG_ERROR_SAVING_GAME"));
    // A root that fits the root's own buffer, but not with the quick saves' folder and stem.
    const std::string raizLarga =
        raiz.string() + "/" + std::string(kTamTextoPartida - 8 - raiz.string().size(), 'r');
    PonerRaizDatos(raizLarga.c_str());
    ASSERT_STREQ(DarRaizDatos(), raizLarga.c_str());
    EXPECT_FALSE(CGrabadorReproductor::DarNombreNuevoQuicksave(nombre, sizeof nombre));
    EXPECT_FALSE(CGrabadorReproductor::DarNombreQuicksave(nombre, sizeof nombre, false));
    PonerRaizDatos(raiz.c_str());
    size_t ficheros = 0;
    for (const fs::directory_entry& entrada : fs::directory_iterator(raiz / "Savegame")) {
        ficheros += entrada.path().filename() != "QuicksaveGAM.gam" ? 1 : 0;
    }
    EXPECT_EQ(ficheros, 0u) << "nothing written under a cut name";
    ASSERT_TRUE(modo.End());
}

// --- save identity ---

// The sample mission under orders, saved at three ticks: a load of each save, saved again, gives
// the same file, and the recording goes on at the end of the restored buffer. Game modes share
// the definitions, so one plays at a time.
TEST_F(GrabadorTest, SaveLoadSaveGivesTheSameFileAndTheRecordingGoesOn) {
    struct TGuardada {
        int tick;
        std::string bytes;
        std::string grabacion;
    };
    std::vector<TGuardada> guardadas;
    {
        CModoAplicacionJuego origen;
        Empezar(origen);
        int paso = 0;
        for (const int tick : {0, 150, 400}) {
            for (; paso < tick; paso++) {
                if (paso % 12 == 0) EncolarGuion(origen, paso / 12);
                origen.Actualizar(0);
            }
            const std::string nombre = "Savegame\\Identidad" + std::to_string(tick);
            ASSERT_EQ(Grabador(origen)->GuardarPartida(nombre.c_str()), 0);
            const CBufferMensaje& grabacion = Grabador(origen)->DarBufferGrabacion();
            guardadas.push_back(
                {tick,
                 Bytes(Ruta("Savegame", ("Identidad" + std::to_string(tick) + ".gam").c_str())),
                 std::string(reinterpret_cast<const char*>(grabacion.DarDatos()),
                             size_t(grabacion.DarLongitud()))});
        }
    }
    for (const TGuardada& guardada : guardadas) {
        SCOPED_TRACE(guardada.tick);
        CModoAplicacionJuego copia;
        ASSERT_EQ(copia.Init(1), 0);
        const std::string nombre = "Savegame\\Identidad" + std::to_string(guardada.tick);
        ASSERT_EQ(Grabador(copia)->CargarPartida(nombre.c_str()), 0);
        ASSERT_EQ(Grabador(copia)->GuardarPartida("Savegame\\Otra"), 0);
        const std::string otra = Bytes(Ruta("Savegame", "Otra.gam"));
        EXPECT_EQ(otra.size(), guardada.bytes.size());
        EXPECT_TRUE(otra == guardada.bytes) << "first difference at "
                                            << std::mismatch(otra.begin(), otra.end(),
                                                             guardada.bytes.begin()).first -
                                                   otra.begin();

        EncolarGuion(copia, 0);
        copia.Actualizar(0);
        const CBufferMensaje& seguida = Grabador(copia)->DarBufferGrabacion();
        const std::string ahora(reinterpret_cast<const char*>(seguida.DarDatos()),
                                size_t(seguida.DarLongitud()));
        ASSERT_GT(ahora.size(), guardada.grabacion.size());
        EXPECT_TRUE(ahora.substr(0, guardada.grabacion.size()) == guardada.grabacion);
        EXPECT_EQ(ahora[guardada.grabacion.size()], 0) << "a record header follows";
    }
}

// --- damaged saves ---

struct TCasoDanyado {
    const char* caso;
    const char* seccion;
};

TEST_F(GrabadorTest, DamagedSavesAreRefusedNamingTheirSectionWithNothingLeftLoaded) {
    CModoAplicacionJuego origen;
    Empezar(origen);
    for (int paso = 0; paso < 40; paso++) {
        if (paso % 12 == 0) EncolarGuion(origen, paso / 12);
        origen.Actualizar(0);
    }
    ASSERT_EQ(Grabador(origen)->GuardarPartida("Savegame\\Sana"), 0);
    const std::string sana = Bytes(Ruta("Savegame", "Sana.gam"));
    const std::vector<int64_t> secciones = Grabador(origen)->DarInicioSecciones();
    ASSERT_EQ(secciones.size(), 8u);
    const char* nombres[] = {"cabecera", "estado aleatorio", "diplomacia", "modo de juego",
                             "mundo", "interfaz", "ordenes"};
    // The civilization vector of the world block: its count, a presence byte and the first name.
    const std::string nombreCiv = origen.DarMundo()->DarCivilizaciones()[0]->DarNombre();
    std::string marca(4, '\0');
    PonerEntero(marca, 0, origen.DarMundo()->DarCivilizaciones().DarNumElementos());
    marca += '\x01';
    marca += char(nombreCiv.size() + 1);
    marca += nombreCiv;
    const size_t posicionCivs = sana.find(marca, size_t(secciones[4]));
    ASSERT_NE(posicionCivs, std::string::npos);
    ASSERT_TRUE(origen.End());

    std::vector<std::pair<std::string, std::string>> danyados;  // bytes, section
    for (size_t i = 1; i + 1 < secciones.size(); i++) {
        // A section with no bytes of its own (the interface) fails where the next one does.
        const size_t siguiente = secciones[i] == secciones[i + 1] ? i + 1 : i;
        danyados.emplace_back(sana.substr(0, size_t(secciones[i])), nombres[siguiente]);
    }
    danyados.emplace_back(sana.substr(0, size_t(secciones[7])), "ordenes");
    danyados.emplace_back(sana.substr(0, 20), "cabecera");
    std::string version = sana;
    PonerEntero(version, 0, 8);
    danyados.emplace_back(version, "cabecera");
    std::string texto = sana;
    texto[8] = char(0xFF);
    texto[9] = char(0xFF);
    texto[10] = char(0xFF);
    danyados.emplace_back(texto.substr(0, 200), "cabecera");
    std::string ordenes = sana;
    PonerEntero(ordenes, size_t(secciones[6]), Entero(sana, size_t(secciones[6])) + 1);
    danyados.emplace_back(ordenes, "ordenes");
    std::string diplomacia = sana;
    PonerEntero(diplomacia, size_t(secciones[2]) + 2, 99);
    danyados.emplace_back(diplomacia, "diplomacia");
    std::string civilizaciones = sana;
    PonerEntero(civilizaciones, posicionCivs, 40);
    danyados.emplace_back(civilizaciones, "mundo");

    for (size_t i = 0; i < danyados.size(); i++) {
        SCOPED_TRACE(i);
        const fs::path ruta = Ruta("Savegame", "Rota.gam");
        Escribir(ruta, danyados[i].first);
        escritorio.cajas.clear();
        CModoAplicacionJuego modo;
        ASSERT_EQ(modo.Init(1), 0);
        EXPECT_NE(Grabador(modo)->CargarPartida("Savegame\\Rota.gam"), 0);
        ASSERT_EQ(escritorio.cajas.size(), 1u);
        EXPECT_EQ(escritorio.cajas[0].texto, "No se ha podido cargar la partida " +
                                                 RutaJuego("Savegame\\Rota.gam") + " (" +
                                                 danyados[i].second + ")");
        EXPECT_FALSE(modo.DarMundo()->EstaCargado());
        EXPECT_EQ(Grabador(modo)->DarBufferGrabacion().DarLongitud(), 0);
        EXPECT_TRUE(Bytes(ruta) == danyados[i].first) << "the file itself is left as it was";
        ASSERT_TRUE(modo.End());
    }
}

// --- the preview ---

// A preview service that draws a gradient, so that a picture read back is told from black.
class CMiniaturaDegradado final : public IMiniaturaPartida {
public:
    CMiniaturaDegradado() { PonerMiniaturaPartida(this); }
    ~CMiniaturaDegradado() override { PonerMiniaturaPartida(nullptr); }
    CMiniaturaDegradado(const CMiniaturaDegradado&) = delete;
    CMiniaturaDegradado& operator=(const CMiniaturaDegradado&) = delete;

    bool Dibujar(CMundo*, int32_t ancho, int32_t alto, uint32_t* pixeles) override {
        for (int32_t i = 0; i < ancho * alto; i++) {
            pixeles[i] = 0xFF000000u | (uint32_t(i) * 2654435761u >> 8);
        }
        return true;
    }
};

// The browser shows the picture a save ends with only when it is that save's own: a file cut
// short ends inside another section, and a picture or its record with a byte changed has no
// longer what was saved. Such a picture is black, as for a save without one.
TEST_F(GrabadorTest, TheBrowserShowsThePreviewOfAWholeSaveAndBlackForADamagedOne) {
    CMiniaturaDegradado degradado;
    CModoAplicacionJuego modo;
    Empezar(modo);
    Jugar(modo, 10);
    ASSERT_EQ(Grabador(modo)->GuardarPartida("Savegame\\Buena"), 0);
    const std::string sana = Bytes(Ruta("Savegame", "Buena.gam"));
    const std::vector<int64_t> secciones = Grabador(modo)->DarInicioSecciones();
    ASSERT_EQ(secciones.size(), 8u);
    ASSERT_GT(sana.size(), size_t(kBytesMiniatura));
    const std::string imagen = sana.substr(sana.size() - kBytesMiniatura);
    ASSERT_NE(imagen, std::string(size_t(kBytesMiniatura), '\0'));

    std::string pintada = sana;
    pintada[sana.size() - 100] = char(pintada[sana.size() - 100] ^ 0x10);
    std::string registro = sana;
    registro[size_t(secciones[7])] = char(registro[size_t(secciones[7])] ^ 0x01);
    struct TCaso {
        const char* fichero;
        std::string bytes;
        bool conImagen;
    };
    const TCaso casos[] = {
        {"Entera.gam", sana, true},
        {"Cortada.gam", sana.substr(0, size_t(secciones[4] + secciones[5]) / 2), false},
        {"SinCuatro.gam", sana.substr(0, sana.size() - 4), false},
        {"SoloImagen.gam", sana.substr(sana.size() - kBytesMiniatura), false},
        {"Pintada.gam", pintada, false},
        {"Registro.gam", registro, false},
    };
    CMenuFicheros::CLectorMiniatura lector;
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.fichero);
        Escribir(Ruta("Savegame", caso.fichero), caso.bytes);
        std::string leida(size_t(kBytesMiniatura), '\xAB');
        const std::string nombre = std::string("Savegame\\") + caso.fichero;
        ASSERT_EQ(lector.Leer(nombre.c_str(), leida.data()), 0);
        const std::string negra(size_t(kBytesMiniatura), '\0');
        EXPECT_TRUE(leida == (caso.conImagen ? imagen : negra));
    }
}

// --- a damaged save chosen in the menus ---

class MenusCargaTest : public GrabadorTest {
protected:
    void SetUp() override {
        GrabadorTest::SetUp();
        PonerServiciosShell(DarServiciosShellAplicacion());
        VaciarPeticionesPendientes();
    }
    void TearDown() override {
        PonerModoAplicacion(nullptr);
        PonerTipoModo(kModoNinguno);
        VaciarPeticionesPendientes();
        PonerServiciosShell(nullptr);
        GrabadorTest::TearDown();
    }

    // The running menus; null when the program is in another mode.
    static CModoAplicacionMenu* Menus() {
        return dynamic_cast<CModoAplicacionMenu*>(DarModoAplicacion());
    }
    // The popup over the menus' background; null when none is open.
    static CDialogoPopupGUI* Aviso() {
        CModoAplicacionMenu* menus = Menus();
        CVentanaGUI* fondo = menus != nullptr ? menus->DarGestorMenus().DarAnfitrion() : nullptr;
        return fondo != nullptr ? dynamic_cast<CDialogoPopupGUI*>(fondo->DarDialogoActivo())
                                : nullptr;
    }
    static void Enviar(CVentanaGUI* ventana, const char* control, int32_t valor) {
        TEventoGUI evento;
        evento.origen = ventana->BuscarHijo(control);
        ASSERT_NE(evento.origen, nullptr) << control;
        evento.tipo = kEventoWidget;
        evento.valor = valor;
        static_cast<void>(ventana->NotificarEvento(evento));
    }
    // The load menu shown, the name typed and accepted, and the switches it asks for carried
    // out: into the game, whose first step loads the save, and back to the menus when it fails.
    void CargarDesdeElMenu(const char16_t* nombre) {
        CambiarModoAplicacion(kModoMenu);
        RealizarCambioModo();
        ASSERT_NE(Menus(), nullptr);
        Menus()->DarGestorMenus().PedirMenu("MenuCargarPartida", MENU_CARGAR_PARTIDA);
        ASSERT_TRUE(Menus()->Actualizar(0));
        auto* menu = dynamic_cast<CMenuCargarPartida*>(Menus()->DarGestorMenus().DarMenuActual());
        ASSERT_NE(menu, nullptr);
        menu->BuscarHijo("EditBox")->PonerTextoW(nombre);
        Enviar(menu, "Aceptar", 1);
        ASSERT_STRNE(DarPartidaPendiente(), "");
        ASSERT_TRUE(CambioModoPedido());
        RealizarCambioModo();
        ASSERT_TRUE(CambioModoPedido()) << "a save that does not load leads back to the menus";
        RealizarCambioModo();
        ASSERT_NE(Menus(), nullptr);
        ASSERT_TRUE(Menus()->Actualizar(0));
    }

    CServiciosPrueba servicios;
};

// Where the system's box shows the reason, the menus show nothing more; where it cannot be shown
// (a display without the fonts it needs), the reason is in the menus' window, and its button
// only closes it.
TEST_F(MenusCargaTest, ADamagedSaveChosenInTheMenusSaysWhyInTheWindowWhenNoBoxCouldShowIt) {
    {
        CModoAplicacionJuego origen;
        Empezar(origen);
        Jugar(origen, 10);
        ASSERT_EQ(Grabador(origen)->GuardarPartida("Savegame\\Sana"), 0);
        ASSERT_TRUE(origen.End());
    }
    const std::string sana = Bytes(Ruta("Savegame", "Sana.gam"));
    Escribir(Ruta("Savegame", "Cortada.gam"), sana.substr(0, sana.size() / 2));

    escritorio.respuesta = TRespuestaCaja::Aceptar;
    ASSERT_NO_FATAL_FAILURE(CargarDesdeElMenu(u"Cortada"));
    ASSERT_EQ(escritorio.cajas.size(), 1u);
    EXPECT_NE(escritorio.cajas[0].texto.find("Cortada.gam"), std::string::npos);
    EXPECT_EQ(Aviso(), nullptr);

    escritorio.cajas.clear();
    escritorio.respuesta = TRespuestaCaja::SinMostrar;
    ASSERT_NO_FATAL_FAILURE(CargarDesdeElMenu(u"Cortada"));
    EXPECT_EQ(escritorio.cajas.size(), 1u);
    CDialogoPopupGUI* aviso = Aviso();
    ASSERT_NE(aviso, nullptr);
    EXPECT_EQ(std::u16string(aviso->DarTextoHijo()->DarTexto()),
              std::u16string(DarTexto("LTEXT_MSG_ERROR_LOADING_GAME")) + u": Cortada");
    EXPECT_EQ(aviso->BuscarHijo("CancelarDialogo"), nullptr);
    const int32_t codigo = Menus()->DarGestorMenus().DarCodigoActual();
    Enviar(aviso, "AceptarDialogo", 1);
    ASSERT_TRUE(Menus()->Actualizar(0));
    EXPECT_EQ(Aviso(), nullptr);
    EXPECT_EQ(Menus()->DarGestorMenus().DarCodigoActual(), codigo) << "no menu is left for it";
}

// A mission chosen in the menus that does not load says so in the menus' window as well, when its
// box could not be shown.
TEST_F(MenusCargaTest, AMissionThatDoesNotLoadSaysWhyInTheWindowWhenNoBoxCouldShowIt) {
    // A folder of the test's own root: the sample missions' folder is the game's data.
    fs::create_directories(Ruta("Rotas", ""));
    Escribir(Ruta("Rotas", "Rota.MSS"), "no es una mision");
    std::snprintf(DarConfiguracion()->FASE, CConfiguracion::kLongTexto, "%s", "Rotas\\Rota.MSS");
    escritorio.respuesta = TRespuestaCaja::SinMostrar;
    CambiarModoAplicacion(kModoJuego);
    RealizarCambioModo();
    ASSERT_NE(Menus(), nullptr) << "a mission that does not load leads back to the menus";
    ASSERT_TRUE(Menus()->Actualizar(0));
    CDialogoPopupGUI* aviso = Aviso();
    ASSERT_NE(aviso, nullptr);
    EXPECT_EQ(std::u16string(aviso->DarTextoHijo()->DarTexto()),
              std::u16string(DarTexto("LTEXT_MSG_ERROR_LOADING_GAME")) + u": Rota");
}

}  // namespace partida_prueba
