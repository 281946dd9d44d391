// The recorder's sequences over the headless game mode and the sample mission: the recording of a
// game, the ".sec" image, its whole-file check and the replay through the dispatcher.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/Archivo.h"
#include "base/Fichero.h"
#include "interface/InterfazJuego.h"
#include "interface/ListaReproduccion.h"
#include "orders/Aleatorio.h"
#include "orders/CodificadorOrdenes.h"
#include "orders/GrabadorReproductor.h"
#include "tests/app/PartidaPrueba.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace partida_prueba {

// The bytes of a buffer.
std::string Datos(const CBufferMensaje& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.DarDatos()),
                       size_t(buffer.DarLongitud()));
}

// One order in its sequence form: the type byte and its fields.
std::string Orden(int32_t tipo, TValoresOrden valores) {
    CCodificadorOrdenes codificador;
    static_cast<void>(codificador.Init(false));
    CBufferMensaje buffer;
    TListaSeleccion seleccion;
    seleccion.Init();
    EXPECT_EQ(codificador.CodificarPorTipo(tipo, &valores, &seleccion, &buffer, true), 0);
    return Datos(buffer).substr(2);
}

std::string Registro(int32_t tick, const std::string& orden) {
    std::string registro(9, '\0');
    PonerEntero(registro, 1, tick);
    PonerEntero(registro, 5, tick);
    return registro + orden;
}

std::string Bloque(int32_t id, const std::string& datos) {
    std::string bloque(8, '\0');
    PonerEntero(bloque, 0, id);
    PonerEntero(bloque, 4, int32_t(datos.size() + 8));
    return bloque + datos;
}

// A header block as the format gives it: players without start troops but the first, which has
// one; the level the game was played at from the version that carries it.
std::string Cabecera(int32_t version, const char* mision, int32_t jugadores, int32_t nivel = 1) {
    CBufferMensaje buffer;
    static_cast<void>(buffer.Init(256));
    buffer.EscribirEntero(version);
    buffer.EscribirEntero(0);
    buffer.EscribirCadena("01/02/24");
    buffer.EscribirCadena("10:11:12");
    buffer.EscribirCadena(mision);
    buffer.EscribirByte(1);
    buffer.EscribirByte(0);
    if (version != kVersionSecuenciaSinNivel) buffer.EscribirEntero(nivel);
    buffer.EscribirEntero(jugadores);
    for (int32_t i = 0; i < std::min(jugadores, 2); i++) {
        buffer.EscribirByte(i == 1 ? 1 : 0);
        buffer.EscribirCadenaW(i == 0 ? u"Julia" : u"Breno");
        buffer.EscribirCadena("ROMANOS");
        for (int v = 0; v < 5; v++) buffer.EscribirEntero(v);
        buffer.EscribirEntero(i == 0 ? 1 : 0);
        if (i == 0) {
            buffer.EscribirCadena("LEGIONARIOS");
            buffer.EscribirByte(20);
        }
    }
    return Bloque(kBloqueCabeceraSecuencia, Datos(buffer));
}

std::string Secuencia(const std::string& cabecera, const std::vector<std::string>& registros) {
    std::string ordenes;
    for (const std::string& registro : registros) ordenes += registro;
    return cabecera + Bloque(kBloqueOrdenesSecuencia, ordenes) +
           Bloque(kBloqueEstadisticasSecuencia, std::string(1, '\0'));
}

TValoresOrden Alianza() {
    TValoresOrden valores;
    valores.byte = 0;
    valores.otroByte = 1;
    return valores;
}

// The world block of the running game.
std::string BloqueMundo(CMundo* mundo, const fs::path& ruta) {
    CArchivoFichero archivo;
    archivo.Abrir();
    archivo.PonerFichero(AbrirFichero(ruta.c_str(), FICHERO_ESCRITURA_BINARIA));
    archivo.PonerEscribiendo(true);
    CContextoSerializacion contexto;
    EXPECT_EQ(mundo->Serializar(&archivo, &contexto), 0);
    archivo.Cerrar();
    return Bytes(ruta);
}

// The order block's records of a recording (its header left out).
std::string Ordenes(const std::string& secuencia) {
    const size_t inicio = size_t(Entero(secuencia, 4));
    return secuencia.substr(inicio + 8);
}

TEST_F(GrabadorTest, AGameWithoutOrdersRecordsTheEndRecordAndTheStatistics) {
    std::string secuencia;
    int32_t tickFinal = 0;
    {
        CModoAplicacionJuego modo;
        Empezar(modo);
        const int32_t inicio = modo.DarTickMundo();
        Jugar(modo, 300);
        tickFinal = modo.DarTickMundo();
        ASSERT_EQ(tickFinal, inicio + 300);
        modo.TerminarGrabacion();
        EXPECT_FALSE(Grabador(modo)->EstaGrabando());
        const std::vector<uint8_t>& ultima = DarConfiguracion()->SecuenciaGrabada;
        secuencia.assign(ultima.begin(), ultima.end());
    }
    ASSERT_GE(secuencia.size(), 16u);
    EXPECT_EQ(Entero(secuencia, 0), kBloqueCabeceraSecuencia);
    EXPECT_EQ(Entero(secuencia, 8), kVersionSecuencia);
    EXPECT_EQ(Entero(secuencia, kPosicionTickFinal), tickFinal);
    const size_t ordenes = size_t(Entero(secuencia, 4));
    EXPECT_EQ(Entero(secuencia, ordenes), kBloqueOrdenesSecuencia);
    EXPECT_EQ(secuencia.substr(ordenes + 8, size_t(Entero(secuencia, ordenes + 4)) - 8),
              Registro(tickFinal, Orden(ORDEN_FIN_SECUENCIA, {})));
    const size_t estadisticas = ordenes + size_t(Entero(secuencia, ordenes + 4));
    EXPECT_EQ(Entero(secuencia, estadisticas), kBloqueEstadisticasSecuencia);
    EXPECT_EQ(estadisticas + size_t(Entero(secuencia, estadisticas + 4)), secuencia.size());

    Escribir(Ruta("Savegame", "Vacia.sec"), secuencia);
    CGrabadorReproductor navegador;
    ASSERT_EQ(navegador.Init(nullptr, nullptr), 0);
    TCabeceraPartida cabecera;
    ASSERT_EQ(navegador.LeerCabeceraSecuencia("Savegame\\Vacia", &cabecera), 0);
    EXPECT_EQ(cabecera.tick, tickFinal);
    EXPECT_STREQ(cabecera.ficheroMision, kMisionMuestra);
    char fecha[kTamTextoPartida];
    char hora[kTamTextoPartida];
    DarFechaHoraPartida(fecha, hora, kTamTextoPartida);
    EXPECT_STREQ(cabecera.fecha, fecha);
    EXPECT_STREQ(cabecera.hora, hora);
    EXPECT_NE(cabecera.escenario[0], '\0') << "the mission's minimap";
    EXPECT_NE(cabecera.nombreMision[0], '\0');
}

TEST_F(GrabadorTest, ASequenceIsLookedForWithTheSecExtension) {
    Escribir(Ruta("Savegame", "Seq.sec"),
             Secuencia(Cabecera(kVersionSecuencia, kMisionMuestra, 2),
                       {Registro(3, Orden(ORDEN_FIN_SECUENCIA, {}))}));
    for (const char* nombre : {"Savegame\\Seq", "Savegame\\Seq.txt"}) {
        SCOPED_TRACE(nombre);
        CModoAplicacionJuego modo;
        ASSERT_EQ(modo.Init(0), 0);
        ASSERT_EQ(Grabador(modo)->ReproducirSecuencia(nombre), 0);
        EXPECT_EQ(std::string(Grabador(modo)->DarNombre()), RutaJuego("Savegame\\Seq.sec"));
        EXPECT_TRUE(Grabador(modo)->EstaReproduciendo());
        EXPECT_TRUE(modo.DarMundo()->EstaCargado());
        EXPECT_TRUE(modo.DarInterfazJuego()->RatonBloqueado());
        ASSERT_EQ(DarConfiguracion()->numJugadoresPartida, 2);
        EXPECT_EQ(std::u16string(DarConfiguracion()->jugadoresPartida[1].nombre), u"Breno");
        EXPECT_TRUE(DarConfiguracion()->jugadoresPartida[1].cpu);
        ASSERT_EQ(DarConfiguracion()->jugadoresPartida[0].numTropas, 1);
        EXPECT_STREQ(DarConfiguracion()->jugadoresPartida[0].tropas[0].nombre, "LEGIONARIOS");
        EXPECT_EQ(DarConfiguracion()->jugadoresPartida[0].tropas[0].valor, 20);
        EXPECT_TRUE(modo.End());
    }
}

// The main loop may run from one to ten steps a frame in a started mission and in a loaded game,
// so a slow machine plays slower instead of catching up in bursts; a replay keeps at least four,
// to keep its pace. Each start sets them anew, whatever the one before left.
TEST_F(GrabadorTest, TheStepBoundsAreOneToTenAndFourToTenOnlyWhileASequencePlays) {
    Escribir(Ruta("Savegame", "Limites.sec"),
             Secuencia(Cabecera(kVersionSecuencia, kMisionMuestra, 1),
                       {Registro(30, Orden(ORDEN_FIN_SECUENCIA, {}))}));
    CShellAplicacionPuesta shell;
    CModoAplicacionJuego modo;
    Empezar(modo);
    EXPECT_EQ(DarLimiteInferiorPasos(), 1) << "a started mission";
    EXPECT_EQ(DarLimiteSuperiorPasos(), 10) << "a started mission";
    ASSERT_EQ(Grabador(modo)->GuardarPartida("Savegame\\Limites"), 0);

    ASSERT_EQ(modo.Init(0), 0);
    ASSERT_EQ(Grabador(modo)->ReproducirSecuencia("Savegame\\Limites"), 0);
    ASSERT_TRUE(Grabador(modo)->EstaReproduciendo());
    EXPECT_EQ(DarLimiteInferiorPasos(), 4) << "a replay";
    EXPECT_EQ(DarLimiteSuperiorPasos(), 10) << "a replay";

    static_cast<void>(modo.PonerPeticion(PETICION_CARGAR_PARTIDA, "Savegame\\Limites.gam", 0));
    modo.Actualizar(0);
    ASSERT_EQ(modo.DarTipoPeticion(), PETICION_NINGUNA);
    ASSERT_FALSE(Grabador(modo)->EstaReproduciendo());
    EXPECT_EQ(DarLimiteInferiorPasos(), 1) << "a loaded game";
    EXPECT_EQ(DarLimiteSuperiorPasos(), 10) << "a loaded game";

    PonerLimitesPasos(4, 10);
    ASSERT_EQ(modo.Init(0), 0);
    ASSERT_EQ(modo.IniciarMision(), 0);
    EXPECT_EQ(DarLimiteInferiorPasos(), 1) << "a mission started after a replay";
    EXPECT_TRUE(modo.End());
}

// A training reduction is read and re-encoded and changes nothing; the alliance request runs
// between the same two sides, before the manager's own order of that tick.
TEST_F(GrabadorTest, RecordedOrdersReplayAtTheirTickBeforeTheManagersOwn) {
    TValoresOrden reduccion;
    std::strcpy(reduccion.nombre, "LEGIONARIOS");
    TValoresOrden chat;
    std::memcpy(chat.texto, u"mio", sizeof u"mio");
    Escribir(Ruta("Savegame", "Alianza.sec"),
             Secuencia(Cabecera(kVersionSecuencia, kMisionMuestra, 0),
                       {Registro(5, Orden(ORDEN_REDUCIR_ENTRENAMIENTO, reduccion)),
                        Registro(10, Orden(ORDEN_SOLICITAR_ALIANZA, Alianza())),
                        Registro(20, Orden(ORDEN_FIN_SECUENCIA, {}))}));
    CModoAplicacionJuego modo;
    ASSERT_EQ(modo.Init(0), 0);
    ASSERT_EQ(Grabador(modo)->ReproducirSecuencia("Savegame\\Alianza"), 0);
    const int32_t inicio = modo.DarTickMundo();
    ASSERT_LT(inicio, 5);
    const std::string grabacionInicial = Datos(Grabador(modo)->DarBufferGrabacion());
    Jugar(modo, 9 - inicio);
    EXPECT_EQ(Datos(Grabador(modo)->DarBufferGrabacion()), grabacionInicial)
        << "the reduction records nothing";
    Encolar(modo, ORDEN_MENSAJE_CHAT, chat, nullptr);
    modo.Actualizar(0);
    ASSERT_EQ(modo.DarTickMundo(), 10);
    CMundo* mundo = modo.DarMundo();
    EXPECT_TRUE(HaySolicitudAlianza(mundo->BuscarCivilizacion(0), mundo->BuscarCivilizacion(1)));
    EXPECT_EQ(Ordenes(Datos(Grabador(modo)->DarBufferGrabacion())),
              Registro(10, Orden(ORDEN_SOLICITAR_ALIANZA, Alianza())) +
                  Registro(10, Orden(ORDEN_MENSAJE_CHAT, chat)));
}

// The sample mission played with 40 scripted orders over 500 ticks, recorded, written as a
// ".sec" and replayed through the request: the same world at every hundredth tick, and the
// replay records the same orders again.
TEST_F(GrabadorTest, AReplayGivesTheSameWorldAndRecordsTheSameOrders) {
    constexpr int kPasos = 500;
    std::vector<std::string> mundos;
    std::string secuencia;
    {
        CModoAplicacionJuego modo;
        Empezar(modo);
        for (int paso = 0; paso < kPasos; paso++) {
            if (paso % 12 == 0 && paso / 12 < 40) EncolarGuion(modo, paso / 12);
            modo.Actualizar(0);
            if (modo.DarTickMundo() % 100 == 0) {
                mundos.push_back(BloqueMundo(modo.DarMundo(), raiz / "original.bin"));
            }
        }
        modo.TerminarGrabacion();
        const std::vector<uint8_t>& ultima = DarConfiguracion()->SecuenciaGrabada;
        secuencia.assign(ultima.begin(), ultima.end());
    }
    ASSERT_EQ(mundos.size(), 5u);
    Escribir(Ruta("Savegame", "Guion.sec"), secuencia);

    CModoAplicacionJuego modo;
    ASSERT_EQ(modo.Init(0), 0);
    modo.PonerPeticion(PETICION_SECUENCIA, "Savegame\\Guion.sec", 0);
    modo.Actualizar(0);
    ASSERT_TRUE(Grabador(modo)->EstaReproduciendo());
    size_t comparados = 0;
    while (modo.DarTickMundo() < kPasos) {
        modo.Actualizar(0);
        if (modo.DarTickMundo() % 100 == 0) {
            SCOPED_TRACE(modo.DarTickMundo());
            ASSERT_LT(comparados, mundos.size());
            EXPECT_TRUE(BloqueMundo(modo.DarMundo(), raiz / "replay.bin") == mundos[comparados++]);
        }
    }
    EXPECT_EQ(comparados, mundos.size());
    const std::string grabadas = Ordenes(secuencia);
    const std::string fin = Registro(kPasos, Orden(ORDEN_FIN_SECUENCIA, {}));
    const size_t bloque = size_t(Entero(secuencia, size_t(Entero(secuencia, 4)) + 4)) - 8;
    EXPECT_EQ(Ordenes(Datos(Grabador(modo)->DarBufferGrabacion())),
              grabadas.substr(0, bloque - fin.size()));
    EXPECT_TRUE(escritorio.cajas.empty());
}

// A play list asks for its entries as camera-path requests; the rebuilt game keeps the list
// playing where it was, blocked as it was, and the camera path tells the list when it ends.
TEST_F(GrabadorTest, APlayListOutlivesTheCameraPathRequestsOfItsEntries) {
    Escribir(raiz / "ListaPrueba.txt", "VistaA\nVistaB 2\n");
    Escribir(raiz / "VistaA.cam", "0 Q\n");
    CModoAplicacionJuego modo;
    Empezar(modo);
    // The list steps with the world; the sample mission's opening scene holds the logic.
    modo.PararLogica(false);
    modo.PonerPeticion(PETICION_LISTA_SECUENCIAS, "ListaPrueba.txt", 0);
    modo.Actualizar(0);
    ASSERT_TRUE(modo.DarListaReproduccion()->EstaCargada());
    modo.Actualizar(0);
    EXPECT_EQ(modo.DarTipoPeticion(), PETICION_NINGUNA) << "carried out in the same step";
    const CListaReproduccion* lista = modo.DarListaReproduccion();
    ASSERT_NE(lista, nullptr);
    EXPECT_TRUE(lista->EstaCargada());
    EXPECT_EQ(lista->DarActual(), 0);
    EXPECT_TRUE(modo.DarInterfazJuego()->EstaBloqueada());
    ASSERT_NE(modo.DarSecuenciaCamara(), nullptr);
    EXPECT_EQ(modo.DarPasos(), 0) << "the game was rebuilt";
}

// A sequence saved in the middle of a game holds the orders so far and ends there: its replay
// gives the world of the save's tick and then asks how to go on. The recording itself goes on.
TEST_F(GrabadorTest, ASequenceSavedMidGameReplaysUpToWhereItWasSaved) {
    std::string mundoGuardado;
    int32_t tickGuardado = 0;
    {
        CModoAplicacionJuego modo;
        Empezar(modo);
        for (int paso = 0; paso < 120; paso++) {
            if (paso % 12 == 0) EncolarGuion(modo, paso / 12);
            modo.Actualizar(0);
        }
        const std::string antes = Datos(Grabador(modo)->DarBufferGrabacion());
        ASSERT_EQ(Grabador(modo)->GuardarSecuencia("Savegame\\Medio"), 0);
        EXPECT_EQ(Datos(Grabador(modo)->DarBufferGrabacion()), antes);
        tickGuardado = modo.DarTickMundo();
        mundoGuardado = BloqueMundo(modo.DarMundo(), raiz / "guardado.bin");
        EncolarGuion(modo, 10);
        Jugar(modo, 30);
        EXPECT_EQ(Datos(Grabador(modo)->DarBufferGrabacion()).substr(0, antes.size()), antes);
        EXPECT_TRUE(Grabador(modo)->EstaGrabando());
    }
    const std::string secuencia = Bytes(Ruta("Savegame", "Medio.sec"));
    ASSERT_EQ(ComprobarSecuencia(reinterpret_cast<const uint8_t*>(secuencia.data()),
                                 int32_t(secuencia.size()), nullptr),
              0);
    EXPECT_EQ(Entero(secuencia, kPosicionTickFinal), tickGuardado);
    const std::string fin = Registro(tickGuardado, Orden(ORDEN_FIN_SECUENCIA, {}));
    EXPECT_EQ(secuencia.substr(secuencia.size() - fin.size()), fin);

    CModoAplicacionJuego modo;
    ASSERT_EQ(modo.Init(0), 0);
    modo.PonerPeticion(PETICION_SECUENCIA, "Savegame\\Medio.sec", 0);
    modo.Actualizar(0);
    ASSERT_TRUE(Grabador(modo)->EstaReproduciendo());
    while (modo.DarTickMundo() < tickGuardado) {
        modo.Actualizar(0);
    }
    EXPECT_TRUE(BloqueMundo(modo.DarMundo(), raiz / "replay.bin") == mundoGuardado);
    EXPECT_NE(modo.DarMenuJuego(), nullptr) << "the end of the replay asks how to go on";
}

// A sequence replays at the level it was recorded at, whatever the player's is now; one of the
// version before the level plays at the player's, and says so in one box.
TEST_F(GrabadorTest, ASequenceReplaysAtTheLevelItWasRecordedAt) {
    {
        CModoAplicacionJuego modo;
        DarConfiguracion()->LEVEL_SP = 2;
        Empezar(modo);
        EXPECT_EQ(modo.DarDificultad(), 2);
        Jugar(modo, 20);
        ASSERT_EQ(Grabador(modo)->GuardarSecuencia("Savegame\\Nivel2"), 0);
    }
    const std::string fin = Registro(3, Orden(ORDEN_FIN_SECUENCIA, {}));
    Escribir(Ruta("Savegame", "Antigua.sec"),
             Secuencia(Cabecera(kVersionSecuenciaSinNivel, kMisionMuestra, 1), {fin}));
    Escribir(Ruta("Savegame", "Nivel3.sec"),
             Secuencia(Cabecera(kVersionSecuencia, kMisionMuestra, 1, 3), {fin}));
    const struct {
        const char* secuencia;
        int32_t nivel;
        size_t cajas;
    } casos[] = {
        {"Savegame\\Nivel2", 2, 0},
        {"Savegame\\Nivel3", 3, 0},
        {"Savegame\\Antigua", 0, 1},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.secuencia);
        DarConfiguracion()->LEVEL_SP = 0;
        escritorio.cajas.clear();
        CModoAplicacionJuego modo;
        ASSERT_EQ(modo.Init(0), 0);
        ASSERT_EQ(Grabador(modo)->ReproducirSecuencia(caso.secuencia), 0);
        EXPECT_EQ(modo.DarDificultad(), caso.nivel);
        EXPECT_EQ(escritorio.cajas.size(), caso.cajas);
        // Once the replay has ended, the next game of the same mode is at the player's level.
        modo.TerminarGrabacion();
        ASSERT_EQ(modo.IniciarMision(), 0);
        EXPECT_EQ(modo.DarDificultad(), 0);
        EXPECT_EQ(DarConfiguracion()->LEVEL_SP, 0) << "the profile keeps its level";
    }
}

// A replay started in a mode that has already played a game starts from the generator state a
// replay in a mode of its own starts from.
TEST_F(GrabadorTest, AReplayAfterAnotherGameOfTheSameModeStartsTheGeneratorOver) {
    {
        CModoAplicacionJuego modo;
        Empezar(modo);
        Jugar(modo, 20);
        ASSERT_EQ(Grabador(modo)->GuardarSecuencia("Savegame\\Previa"), 0);
    }
    uint32_t semillaSola = 0;
    {
        CModoAplicacionJuego modo;
        ASSERT_EQ(modo.Init(0), 0);
        ASSERT_EQ(Grabador(modo)->ReproducirSecuencia("Savegame\\Previa"), 0);
        semillaSola = DarSemillaAleatorio();
    }
    CModoAplicacionJuego modo;
    Empezar(modo);
    for (int paso = 0; paso < 60; paso++) {
        if (paso % 12 == 0) EncolarGuion(modo, paso / 12);
        modo.Actualizar(0);
    }
    ASSERT_NE(DarSemillaAleatorio(), semillaSola) << "the first game drew from the generator";
    ASSERT_EQ(Grabador(modo)->ReproducirSecuencia("Savegame\\Previa"), 0);
    EXPECT_EQ(DarSemillaAleatorio(), semillaSola);
}

// Nothing is saved when nothing is recorded.
TEST_F(GrabadorTest, ASequenceIsNotSavedWithoutARecording) {
    CGrabadorReproductor navegador;
    ASSERT_EQ(navegador.Init(nullptr, nullptr), 0);
    EXPECT_EQ(navegador.GuardarSecuencia("Savegame\\Nada"), 1);
    EXPECT_FALSE(fs::exists(Ruta("Savegame", "Nada.sec")));
}

// Each damaged sequence is refused with its message before the mission restarts: the running
// game goes on as it was.
TEST_F(GrabadorTest, DamagedSequencesAreRefusedBeforeTheMissionRestarts) {
    const std::string cabecera = Cabecera(kVersionSecuencia, kMisionMuestra, 1);
    const std::string fin = Registro(30, Orden(ORDEN_FIN_SECUENCIA, {}));
    TValoresOrden mover;
    mover.punto = {10.0f, 20.0f};
    const std::string orden = Orden(ORDEN_MOVER_TROPAS, mover);
    const std::string sana = Secuencia(cabecera, {Registro(5, orden), fin});
    std::string version = sana;
    PonerEntero(version, 8, 8);
    std::string tamano = sana;
    PonerEntero(tamano, 4, int32_t(sana.size()) + 100);
    std::string jugadores = Secuencia(Cabecera(kVersionSecuencia, kMisionMuestra, 40), {fin});
    std::string cortada = Secuencia(cabecera, {Registro(5, orden.substr(0, orden.size() - 3))});
    const struct {
        const char* caso;
        std::string bytes;
    } casos[] = {
        {"version 8", version},
        {"a block size past the end", tamano},
        {"40 players", jugadores},
        {"a cut order", cortada},
        {"a tick going back", Secuencia(cabecera, {Registro(20, orden), Registro(10, orden)})},
        {"a mission outside the data", Secuencia(Cabecera(kVersionSecuencia, "..\\..\\x.MSS", 1),
                                                 {fin})},
        {"an unknown record kind", Secuencia(cabecera, {std::string(1, '\x07') + fin})},
        {"a cut file", sana.substr(0, sana.size() - 4)},
    };
    CModoAplicacionJuego modo;
    Empezar(modo);
    Jugar(modo, 5);
    const int32_t tick = modo.DarTickMundo();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        Escribir(Ruta("Savegame", "Rota.sec"), caso.bytes);
        escritorio.cajas.clear();
        EXPECT_EQ(Grabador(modo)->ReproducirSecuencia("Savegame\\Rota"), 1);
        ASSERT_EQ(escritorio.cajas.size(), 1u);
        EXPECT_EQ(escritorio.cajas[0].texto,
                  "La secuencia " + RutaJuego("Savegame\\Rota.sec") + " est\xC3\xA1 da\xC3\xB1" "ada");
        EXPECT_FALSE(Grabador(modo)->EstaReproduciendo());
        EXPECT_TRUE(modo.DarMundo()->EstaCargado());
        EXPECT_EQ(modo.DarTickMundo(), tick);
        EXPECT_TRUE(Grabador(modo)->EstaGrabando());
    }
    Escribir(Ruta("Savegame", "Sana.sec"), sana);
    EXPECT_EQ(Grabador(modo)->ReproducirSecuencia("Savegame\\Sana"), 0) << "the table's base";
}

}  // namespace partida_prueba
