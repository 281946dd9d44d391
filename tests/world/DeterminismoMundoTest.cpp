// Two worlds built alike from one fixture map and one seed, with two civilizations whose
// restrictions and troops are drawn from the game's generator, structures, obstacles, wandering
// troops given orders, projectiles and critters, step to the same bytes: the world's block of a
// saved game and the generator's seed. A battle read from a
// fixture data root steps to the same soldiers, behaviours and seed on every tick until it ends.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Archivo.h"
#include "base/Fichero.h"
#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "defs/DefArma.h"
#include "defs/DefFormacion.h"
#include "defs/DefProyectil.h"
#include "map/Obstaculo.h"
#include "movement/FilaFormacion.h"
#include "movement/MovimientoTropa.h"
#include "movement/MovimientoUnidad.h"
#include "orders/Aleatorio.h"
#include "orders/BufferMensaje.h"
#include "orders/CodificadorOrdenes.h"
#include "orders/ControladorJuego.h"
#include "orders/InterfazRed.h"
#include "troops/RestriccionesCivilizacion.h"
#include "tests/map/MapaAscii.h"
#include "tests/world/DefinicionesFijadas.h"
#include "tests/app/SumaMundo.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "tests/world/MundoPrueba.h"
#include "world/ContextoSerializacion.h"
#include "world/MapaVisibilidad.h"

namespace {

constexpr uint32_t kSemilla = 424242;
constexpr int kTicks = 300;

const TDefProyectil kFlecha{};
// The square formation's sword, so that hostile troops fight.
TDefArma espada{};

// A projectile the troop throws from its point, which ends or comes to rest at random.
void Lanzar(CTropa* tropa) {
    auto* proyectil = new CProyectilGrabador(nullptr);
    if (proyectil->Init(tropa->DarMundo(), &kFlecha, tropa->DarHandle()) != 0) {
        delete proyectil;
        return;
    }
    const uint32_t finales[] = {PROYECTIL_IMPACTADO, PROYECTIL_IMPACTADO | PROYECTIL_CONSERVADO, 0};
    proyectil->siguienteEstado = finales[AleatorioEntero(2)];
    proyectil->PonerPosicion(tropa->DarPosicion3D());
    tropa->DarMundo()->AnyadirProyectil(proyectil);
}

// What stands in for the troops' own walking: each tick a troop steps up to a cell at random,
// lights the cell it reaches in its civilization's map, is now and then ordered somewhere (the
// order goes to its controller and its brain) and now and then throws a projectile.
void Errar(CTropa* tropa) {
    TVector2D despues = tropa->DarPosicion2D();
    despues.x += AleatorioReal(2.0f) - 1.0f;
    despues.z += AleatorioReal(2.0f) - 1.0f;
    tropa->DarMapa()->AjustarPunto(&despues);
    tropa->PonerPosicion(CrearVector3(despues.x, 0.0f, despues.z), true, -1, false);
    if (CMapaVisibilidad* vista = tropa->DarCivilizacion()->DarMapaVisibilidad()) {
        vista->PonerCelda(static_cast<int>(despues.x), static_cast<int>(despues.z),
                          static_cast<uint8_t>(1 + AleatorioEntero(5)));
    }
    if (AleatorioEntero(8) == 0) {
        (void)tropa->Mover(CrearVector2D(AleatorioReal(19.0f), AleatorioReal(9.0f)),
                           static_cast<uint32_t>(AleatorioEntero(31)), -1);
    }
    if (AleatorioEntero(10) == 0) {
        Lanzar(tropa);
    }
}

// A critter that loses a hit point now and then.
class CCritterDebil : public CCritter {
public:
    void Actualizar() override {
        if (AleatorioEntero(20) == 0) {
            PonerVida(DarVida() - 1);
        }
    }
};

// A world with its own journal-free services, built from the fixture: two civilizations with
// restrictions, troops of sizes and a manned machine drawn from the generator.
struct TMundoDeterminista {
    TMundoDeterminista() {
        TDefUnidad* sirviente = CDefinicionesTropaPrueba::Unidad("SIRVIENTE", "INFANTERIA_LIGERA",
                                                                 -1, "CUADRO");
        CDefinicionesTropaPrueba::Unidad("ARQUERO", "ARQUERO", -1, "CUADRO");
        CDefinicionesTropaPrueba::Unidad("CATAPULTA", "CATAPULTA", ESPECIAL_MAQUINA, "DOTACION");
        CDefinicionesTropaPrueba::Raza("Romanos", sirviente);
        BuscarDefFormacion("CUADRO")->armaCuerpoCuerpo = &espada;
        mundo.PonerEscenarioVisual(&escenario);
        EXPECT_EQ(mundo.Reiniciar(), 0);
        EXPECT_EQ(CargarMapaAscii(&mundo.DarMapa(), &mundo,
                                  {"....................",
                                   "....FFFF....~~~~....",
                                   "....FFFF....~~~~....",
                                   "....................",
                                   "......####..........",
                                   "....................",
                                   "..........FFFF......",
                                   "....................",
                                   "....................",
                                   "...................."}),
                  0);
        const char* tipos[] = {"SIRVIENTE", "ARQUERO"};
        for (int i = 0; i < 2; i++) {
            CCivilizacion* civilizacion =
                mundo.CrearCivilizacion(i == 0 ? "Roma" : "Galia", "Romanos", i, "");
            civilizacion->PonerLocal(i == 0);
            civilizacion->PonerJugador(i);
            EXPECT_EQ(civilizacion->DarRestricciones()->Introducir(
                          AleatorioEntero(52), BuscarDefUnidad(tipos[AleatorioEntero(1)]),
                          nullptr, nullptr),
                      0);
            for (int t = 0; t < 3; t++) {
                const TVector3 punto = CrearVector3(2.5f + 6.0f * t, 0.0f, 1.5f + 6.0f * i);
                EXPECT_NE(mundo.CrearTropa(civilizacion, AleatorioReal(3.0f), punto,
                                           AleatorioEntero(14), tipos[AleatorioEntero(1)],
                                           "CUADRO", false),
                          nullptr);
            }
        }
        EXPECT_NE(mundo.CrearTropa(mundo.DarCivilizaciones()[1], 0.0f,
                                   CrearVector3(15.5f, 0.0f, 8.5f), 0, "CATAPULTA", "DOTACION",
                                   true),
                  nullptr);
        // Roma's first troop attacks Galia's first, which has it among its threats.
        CTropa* romana = mundo.DarCivilizaciones()[0]->DarTropas().DarCabeza()->elemento;
        CTropa* gala = mundo.DarCivilizaciones()[1]->DarTropas().DarCabeza()->elemento;
        romana->DarComportamiento()->Atacar(gala->DarHandle(), false);
        gala->DarComportamiento()->AnotarAmenaza(romana);
        EXPECT_TRUE(romana->DarComportamiento()->TieneObjetivo());
        for (int e = 0; e < 4; e++) {
            auto* estructura = new CEstructura;
            EXPECT_EQ(estructura->Init(&mundo), 0);
            estructura->PonerPosicion3D(CrearVector3(3.0f + 4.0f * e, 0.0f, 8.0f));
            EXPECT_EQ(mundo.DarIdsEstructuras().Insertar(estructura->DarHandle(), -1), 0);
        }
        for (int o = 0; o < 3; o++) {
            auto* obstaculo = new CObstaculo;
            obstaculo->id = mundo.DarTablaObstaculos().DarSiguienteId();
            obstaculo->centro = CrearVector2D(5.0f + 5.0f * o, 5.0f);
            obstaculo->radio = 1.0f;
            EXPECT_EQ(mundo.DarTablaObstaculos().Insertar(obstaculo->id, obstaculo), 0);
            EXPECT_GT(mundo.AnyadirObstaculo(obstaculo), 0);
        }
        for (int c = 0; c < 5; c++) {
            auto* critter = new CCritterDebil;
            EXPECT_EQ(critter->Init(&mundo), 0);
            critter->PonerVida(3);
            EXPECT_TRUE(mundo.DarCritters().Anyadir(critter));
        }
        EXPECT_EQ(mundo.PrepararCaminos(), 0);
        mundo.CrearMapasVisibilidad(true, 2);
    }

    CDefinicionesTropaPrueba definiciones;
    CEscenarioVisualPrueba escenario;
    CMundo mundo;
};

// One world step with the troops' wandering after it.
void Pasar(CMundo* mundo) {
    mundo->Actualizar();
    ParaCadaTropa(mundo->DarCivilizaciones(), Errar);
}

// What the comparison covers, written into one file and read back as bytes: the world as a saved
// game holds it, then the generator's seed, which a saved game keeps outside the world's block.
std::vector<uint8_t> Huella(CMundo* mundo, const std::string& ruta) {
    CArchivoFichero archivo;
    archivo.Abrir();
    archivo.PonerFichero(AbrirFichero(ruta.c_str(), FICHERO_ESCRITURA_BINARIA));
    archivo.PonerEscribiendo(true);
    CContextoSerializacion contexto;
    int resultado = mundo->Serializar(&archivo, &contexto);
    int32_t semilla = static_cast<int32_t>(DarSemillaAleatorio());
    resultado |= archivo.SerializarEntero32(&semilla);
    archivo.Cerrar();
    EXPECT_EQ(resultado, 0);
    std::ifstream f(ruta, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f),
                                std::istreambuf_iterator<char>());
}

std::vector<uint8_t> Recorrer(const std::string& ruta) {
    PonerSemillaAleatorio(kSemilla);
    TMundoDeterminista fijo;
    EXPECT_GT(fijo.mundo.DarCivilizaciones()[1]->UnidadesTotales(), 0) << "troops were made";
    for (int tick = 0; tick < kTicks; tick++) {
        Pasar(&fijo.mundo);
        fijo.mundo.ActualizarInterpolado(0.5f, 0.5f);
    }
    EXPECT_GT(fijo.mundo.DarIndiceProyectiles().DarSiguienteId(), 0) << "projectiles flew";
    return Huella(&fijo.mundo, ruta);
}

TEST(DeterminismoMundoTest, TwoWorldsFromOneFixtureAndSeedStepToTheSameBytes) {
    std::string ruta =
        ::testing::TempDir() + "determinismo_" + std::to_string(getpid()) + ".sav";
    std::vector<uint8_t> primera = Recorrer(ruta);
    std::vector<uint8_t> segunda = Recorrer(ruta);
    std::remove(ruta.c_str());
    ASSERT_GT(primera.size(), 100u);
    EXPECT_EQ(primera, segunda);
    PonerSemillaAleatorio(kSemilla + 1);
    TMundoDeterminista otro;
    for (int tick = 0; tick < kTicks; tick++) {
        Pasar(&otro.mundo);
    }
    std::vector<uint8_t> otraSemilla = Huella(&otro.mundo, ruta);
    std::remove(ruta.c_str());
    // The world's own bytes differ, not only the seed after them.
    auto mundoDe = [](const std::vector<uint8_t>& huella) {
        return std::vector<uint8_t>(huella.begin(), huella.end() - sizeof(int32_t));
    };
    EXPECT_NE(mundoDe(otraSemilla), mundoDe(primera))
        << "the comparison sees what the generator drives";
}

// --- a stream of player orders ---

constexpr int kOrdenesFlujo = 200;

// The order types of the stream, taken in turn.
const int32_t kTiposFlujo[] = {
    ORDEN_MOVER_TROPAS,     ORDEN_ATACAR,          ORDEN_PONER_CORRIENDO,
    ORDEN_ENCOLAR_MOV,      ORDEN_HOLD_POSITION,   ORDEN_PATRULLAR,
    ORDEN_CAMBIO_ACTITUD,   ORDEN_ORIENTAR_TROPAS, ORDEN_PROTEGER_ZONA,
    ORDEN_MARCAR_TROPAS,    ORDEN_RECOLOCAR,       ORDEN_MOVER_LIBREMENTE,
    ORDEN_CAMBIO_FORMA_SIGUIENTE,
};

// The troops of the civilization, in list order.
std::vector<CTropa*> TropasDe(CCivilizacion* civilizacion) {
    std::vector<CTropa*> tropas;
    for (auto* n = civilizacion->DarTropas().DarCabeza(); n; n = n->siguiente) {
        tropas.push_back(n->elemento);
    }
    return tropas;
}

// The k-th order of the stream, a function of k and the world alone: its type, values and
// selection (one or two troops of one side, the second named by one of its soldiers when it has
// any). The type.
int32_t OrdenDelFlujo(int k, CMundo* mundo, TValoresOrden* valores, TListaSeleccion* seleccion) {
    const int32_t tipo = kTiposFlujo[k % std::size(kTiposFlujo)];
    const int lado = k % 2;
    const std::vector<CTropa*> propias = TropasDe(mundo->DarCivilizaciones()[lado]);
    const std::vector<CTropa*> enemigas = TropasDe(mundo->DarCivilizaciones()[1 - lado]);
    valores->punto = CrearVector2D(0.5f + static_cast<float>((k * 7) % 19),
                                   0.5f + static_cast<float>((k * 3) % 9));
    valores->flags = (k % 3 == 0) ? 0x20 : (k % 5 == 0 ? 0x11 : 0);
    valores->real = 0.25f * static_cast<float>(k % 25);
    valores->otroReal = 1.0f;
    valores->logico = (k / 2) % 2 == 0;
    valores->corto = k % 4;
    valores->id = enemigas.empty() ? -1 : enemigas[k % enemigas.size()]->DarHandle();
    if (propias.empty()) {
        return tipo;
    }
    (void)seleccion->Anyadir(
        new TEntradaSeleccion{propias[k % propias.size()]->DarHandle(), ENTRADA_TROPA});
    if (k % 4 == 1 && propias.size() > 1) {
        CTropa* segunda = propias[(k + 1) % propias.size()];
        const auto* soldado = segunda->DarUnidades().DarCabeza();
        (void)seleccion->Anyadir(
            soldado ? new TEntradaSeleccion{soldado->elemento->DarHandle(), ENTRADA_UNIDAD}
                    : new TEntradaSeleccion{segunda->DarHandle(), ENTRADA_TROPA});
    }
    return tipo;
}

// The dispatcher of one world: every order of the stream is written as a network message and
// executed through it, as a peer runs a turn's orders.
class CDespachoFlujo {
public:
    explicit CDespachoFlujo(CMundo* mundo) {
        EXPECT_EQ(controlador.Init(mundo), 0);
        EXPECT_EQ(interfaz.Init(0, 0), 0);
        interfaz.PonerControlador(&controlador);
    }

    // The k-th order; whether it was consumed whole.
    bool Dar(int k) {
        TValoresOrden valores;
        TListaSeleccion seleccion;
        const int32_t tipo = OrdenDelFlujo(k, controlador.DarMundo(), &valores, &seleccion);
        CBufferMensaje buffer;
        CCodificadorOrdenes codificador;
        (void)codificador.Init(false);
        bool escrita = codificador.EscribirCabecera(&buffer) == 0 &&
                       codificador.CodificarPorTipo(tipo, &valores, &seleccion, &buffer, true) == 0;
        CCodificadorOrdenes::LiberarSeleccion(&seleccion);
        if (!escrita) {
            return false;
        }
        buffer.EmpezarLectura();
        (void)buffer.LeerByte();
        (void)buffer.LeerByte();
        return interfaz.EjecutarOrden(&buffer);
    }

private:
    CControladorJuego controlador;
    CInterfazRed interfaz;
};

// The fixture world's bytes after 300 ticks, with the stream's orders given at fixed ticks (three
// every two ticks) before the step, when asked.
std::vector<uint8_t> RecorrerConOrdenes(const std::string& ruta, bool conOrdenes) {
    PonerSemillaAleatorio(kSemilla);
    TMundoDeterminista fijo;
    CDespachoFlujo despacho(&fijo.mundo);
    int siguiente = 0;
    int consumidas = 0;
    for (int tick = 0; tick < kTicks; tick++) {
        for (; conOrdenes && siguiente < kOrdenesFlujo && (siguiente * 3) / 2 <= tick;
             siguiente++) {
            consumidas += despacho.Dar(siguiente) ? 1 : 0;
        }
        Pasar(&fijo.mundo);
    }
    EXPECT_EQ(consumidas, conOrdenes ? kOrdenesFlujo : 0);
    return Huella(&fijo.mundo, ruta);
}

TEST(DeterminismoMundoTest, TwoHundredOrdersThroughTheDispatcherKeepBothWorldsTheSame) {
    const std::string ruta =
        ::testing::TempDir() + "determinismo_ordenes_" + std::to_string(getpid()) + ".sav";
    const std::vector<uint8_t> primera = RecorrerConOrdenes(ruta, true);
    const std::vector<uint8_t> segunda = RecorrerConOrdenes(ruta, true);
    const std::vector<uint8_t> sinOrdenes = RecorrerConOrdenes(ruta, false);
    std::remove(ruta.c_str());
    ASSERT_GT(primera.size(), 100u);
    EXPECT_EQ(primera, segunda);
    EXPECT_NE(primera, sinOrdenes) << "the orders took effect";
}

// A flying soldier joins Roma's first troop, and walking critters and a flying one are put at
// points drawn from the generator. The flying soldier.
CUnidad* Poblar(TMundoDeterminista* fijo) {
    CMundo* mundo = &fijo->mundo;
    TDefUnidad* halcon = CDefinicionesTropaPrueba::Unidad("HALCON", "HALCON", -1, "CUADRO");
    halcon->flags = FLAG_VOLADORA;
    auto* volador = new CUnidad;
    EXPECT_EQ(volador->Init("HALCON", CrearVector3(3.5f, 6.0f, 2.5f), 0.0f, mundo), 0);
    CTropa* tropa = mundo->DarCivilizaciones()[0]->DarTropas().DarCabeza()->elemento;
    EXPECT_TRUE(tropa->AnyadirUnidad(volador));
    for (const char* nombre : {"CONEJO", "GORRION"}) {
        TDefUnidad* tipo = CDefinicionesTropaPrueba::Unidad(nombre, nombre, -1, "CUADRO");
        tipo->flags = FLAG_CRITTER | (nombre[0] == 'G' ? FLAG_VOLADORA : 0u);
        tipo->velocidad = 0.12f;
        tipo->velocidadGiro = 0.3f;
    }
    for (const char* nombre : {"CONEJO", "CONEJO", "CONEJO", "GORRION"}) {
        auto* critter = new CCritter;
        const TVector3 punto =
            CrearVector3(0.5f + AleatorioReal(19.0f), 0.0f, 0.5f + AleatorioReal(9.0f));
        EXPECT_EQ(critter->Init(nombre, punto, AleatorioReal(6.0f), mundo), 0);
        EXPECT_TRUE(mundo->DarCritters().Anyadir(critter));
    }
    return volador;
}

// Marching troops: each gets rows of up to four of its soldiers behind it and a destination drawn
// from the generator, and walks there with its movement alone; its soldiers walk after their
// slots.
void Marchar(TMundoDeterminista* fijo) {
    for (const char* nombre : {"SIRVIENTE", "ARQUERO", "CATAPULTA"}) {
        TDefUnidad* tipo = BuscarDefUnidad(nombre);
        // A foot troop's masks, which one of the world's planners answers.
        tipo->flagsNoPasables =
            FLAG_NOPASABLE | FLAG_PENDIENTE2 | FLAG_PENDIENTE3 | FLAG_FIN_ESCENARIO;
        tipo->mascaraTerreno = 0x804;
    }
    ParaCadaTropa(fijo->mundo.DarCivilizaciones(), [](CTropa* tropa) {
        tropa->DarMovimiento()->ActualizarMascaraCasillas();
        tropa->DarMovimiento()->ActualizarMascaraTerrenos();
        const int32_t numFilas = (tropa->DarUnidades().DarNumElementos() + 3) / 4;
        auto* filas = new CFilaFormacion[numFilas > 0 ? numFilas : 1];
        const TVector2D posicion = tropa->DarPosicion2D();
        int32_t n = 0;
        for (CIteradorLista<CUnidad*> it(&tropa->DarUnidades()); !it.Terminado();
             it.Siguiente(), n++) {
            CFilaFormacion& fila = filas[n / 4];
            if (n % 4 == 0) {
                EXPECT_EQ(fila.Init(tropa, n / 4, 4, tropa->DarVelocidadAndar()), 0);
            }
            const TVector2D desplazamiento = CrearVector2D(-0.8f * (n / 4), 0.7f * (n % 4));
            fila.DarPosiciones()[n % 4] = posicion.Sumar(desplazamiento.Rotar(tropa->DarAngulo()));
            fila.DarIdsUnidades()[n % 4] = it.DarElemento()->DarHandle();
            it.DarElemento()->PonerPuesto(static_cast<int16_t>(n / 4), static_cast<int16_t>(n % 4));
        }
        tropa->PonerFilas(filas, numFilas);
        tropa->DarMovimiento()->ForzarVelocidad(true, 0.08f);
        (void)tropa->DarMovimiento()->IrA(
            CrearVector2D(0.5f + AleatorioReal(19.0f), 0.5f + AleatorioReal(9.0f)), -1, false,
            true);
    });
}

// Each idle soldier walks (or flies) after its slot, as its row sends it; the walks that set off.
int SeguirPuestos(CMundo* mundo) {
    int andando = 0;
    ParaCadaTropa(mundo->DarCivilizaciones(), [&](CTropa* tropa) {
        for (CIteradorLista<CUnidad*> it(&tropa->DarUnidades()); !it.Terminado();
             it.Siguiente()) {
            CUnidad* unidad = it.DarElemento();
            CMovimiento* movimiento = unidad->DarMovimientoBase();
            if (movimiento && movimiento->DarEstado() == MOVIMIENTO_PARADO) {
                (void)movimiento->MoverA(
                    tropa->DarPosicionValidaFormacion(unidad->DarFila(), unidad->DarColumna()),
                    -1);
                andando += movimiento->DarEstado() == MOVIMIENTO_AVANZANDO ? 1 : 0;
            }
        }
    });
    return andando;
}

// Each idle critter wanders to a point drawn from the generator; the walks that set off.
int Deambular(CMundo* mundo) {
    int andando = 0;
    for (CIteradorLista<CCritter*> it(&mundo->DarCritters()); !it.Terminado(); it.Siguiente()) {
        CMovimiento* movimiento = it.DarElemento()->DarMovimientoBase();
        if (movimiento && movimiento->DarEstado() == MOVIMIENTO_PARADO) {
            (void)movimiento->MoverA(
                CrearVector2D(0.5f + AleatorioReal(19.0f), 0.5f + AleatorioReal(9.0f)), -1);
            andando += movimiento->DarEstado() == MOVIMIENTO_AVANZANDO ? 1 : 0;
        }
    }
    return andando;
}

// A soldier's movement and where it stands, in either direction.
int PasarUnidad(CArchivo* archivo, CContextoSerializacion* contexto, CUnidad* unidad) {
    contexto->PonerUnidad(unidad);
    CMovimiento* movimiento = unidad->DarMovimientoBase();
    int resultado = movimiento ? movimiento->Serializar(archivo, contexto) : 0;
    TVector3 punto = unidad->DarPosicion3D();
    float angulo = unidad->DarAngulo();
    resultado |= archivo->SerializarVector3(&punto);
    return resultado | archivo->SerializarFloat(&angulo);
}

// Every troop's movement and rows, one after the other, in either direction. 0 on success.
int PasarMarchas(CMundo* mundo, const std::string& ruta, bool escribir) {
    CArchivoFichero archivo;
    archivo.Abrir();
    archivo.PonerFichero(AbrirFichero(
        ruta.c_str(), escribir ? FICHERO_ESCRITURA_BINARIA : FICHERO_LECTURA_BINARIA));
    archivo.PonerEscribiendo(escribir);
    int resultado = 0;
    ParaCadaTropa(mundo->DarCivilizaciones(), [&](CTropa* tropa) {
        CContextoSerializacion contexto;
        contexto.PonerMundo(mundo);
        contexto.PonerTropa(tropa);
        resultado |= tropa->DarMovimiento()->Serializar(&archivo, &contexto);
        for (int32_t f = 0; f < tropa->DarNumFilas(); f++) {
            resultado |= tropa->DarFila(f)->Serializar(&archivo, &contexto);
        }
        TVector3 punto = tropa->DarPosicion3D();
        float angulo = tropa->DarAngulo();
        resultado |= archivo.SerializarVector3(&punto);
        resultado |= archivo.SerializarFloat(&angulo);
        for (CIteradorLista<CUnidad*> it(&tropa->DarUnidades()); !it.Terminado();
             it.Siguiente()) {
            resultado |= PasarUnidad(&archivo, &contexto, it.DarElemento());
        }
    });
    for (CIteradorLista<CCritter*> it(&mundo->DarCritters()); !it.Terminado(); it.Siguiente()) {
        CContextoSerializacion contexto;
        contexto.PonerMundo(mundo);
        resultado |= PasarUnidad(&archivo, &contexto, it.DarElemento());
    }
    archivo.Cerrar();
    return resultado;
}

// The marching world's bytes after 300 ticks, saved and loaded back at tick 150 when asked.
std::vector<uint8_t> RecorrerMarcha(const std::string& ruta, bool guardarALaMitad) {
    PonerSemillaAleatorio(kSemilla);
    TMundoDeterminista fijo;
    const CUnidad* volador = Poblar(&fijo);
    Marchar(&fijo);
    std::vector<TVector2D> inicio;
    std::vector<TVector2D> inicioCritters;
    for (CIteradorLista<CCritter*> it(&fijo.mundo.DarCritters()); !it.Terminado(); it.Siguiente()) {
        inicioCritters.push_back(it.DarElemento()->DarPosicion2D());
    }
    int caminatas = 0;
    int paseos = 0;
    ParaCadaTropa(fijo.mundo.DarCivilizaciones(),
                  [&](CTropa* tropa) { inicio.push_back(tropa->DarPosicion2D()); });
    for (int tick = 0; tick < kTicks; tick++) {
        if (guardarALaMitad && tick == kTicks / 2) {
            EXPECT_EQ(PasarMarchas(&fijo.mundo, ruta, true), 0);
            EXPECT_EQ(PasarMarchas(&fijo.mundo, ruta, false), 0);
        }
        fijo.mundo.Actualizar();
        caminatas += SeguirPuestos(&fijo.mundo);
        paseos += Deambular(&fijo.mundo);
    }
    EXPECT_GT(caminatas, 0) << "the soldiers walked";
    EXPECT_GT(paseos, 4) << "the critters wandered more than once";
    size_t movidas = 0;
    size_t i = 0;
    ParaCadaTropa(fijo.mundo.DarCivilizaciones(), [&](CTropa* tropa) {
        movidas += tropa->DarPosicion2D().Diferencia(inicio[i++]).Modulo() > 1.0f ? 1 : 0;
    });
    EXPECT_GT(movidas, 0u) << "the troops marched";
    i = 0;
    for (CIteradorLista<CCritter*> it(&fijo.mundo.DarCritters()); !it.Terminado(); it.Siguiente()) {
        EXPECT_GT(it.DarElemento()->DarPosicion2D().Diferencia(inicioCritters[i++]).Modulo(), 1.0f)
            << "critter " << i << " moved";
    }
    EXPECT_NE(volador->DarMovimientoVolador(), nullptr);
    EXPECT_GT(volador->DarPosicion3D().y, 1.0f) << "the flyer is in the air";
    EXPECT_EQ(PasarMarchas(&fijo.mundo, ruta, true), 0);
    std::ifstream f(ruta, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f),
                                std::istreambuf_iterator<char>());
}

TEST(DeterminismoMundoTest, MarchingTroopsMatchAcrossRunsAndASaveAtTheMiddle) {
    const std::string ruta =
        ::testing::TempDir() + "determinismo_marcha_" + std::to_string(getpid()) + ".sav";
    const std::vector<uint8_t> primera = RecorrerMarcha(ruta, false);
    const std::vector<uint8_t> segunda = RecorrerMarcha(ruta, false);
    const std::vector<uint8_t> guardada = RecorrerMarcha(ruta, true);
    std::remove(ruta.c_str());
    ASSERT_GT(primera.size(), 100u);
    EXPECT_EQ(primera, segunda);
    EXPECT_EQ(primera, guardada);
}

// --- a battle ---

// Far more ticks than the battle needs: the bound only stops one that never ends.
constexpr int kMaxTicksBatalla = 2000;

// One troop of a battle: its side, type, formation, place, soldiers (crew: the machine's crew
// instead), and the index of the troop it is ordered to attack.
struct TTropaBatalla {
    int32_t bando;
    const char* tipo;
    const char* formacion;
    float x;
    float z;
    int32_t unidades;
    bool tripulacion;
    int objetivo;
};

// Two squares of sixteen from the battle fixture's data root, four apart, ordered against each
// other.
const TTropaBatalla kBatallaFijada[] = {
    {0, "BATALLA_A", "BATALLA_A", 18.0f, 20.0f, 16, false, 1},
    {1, "BATALLA_B", "BATALLA_B", 22.0f, 20.0f, 16, false, 0},
};
// The same from the sample data tree's types, with an archer troop on each side shooting at the
// other side's square, and a crewed catapult behind Roma's archers aiming at the Gauls' archers.
const TTropaBatalla kBatallaMuestra[] = {
    {0, "LEGIONARIO", "LEGIONARIO_DEFAULT", 18.0f, 20.0f, 16, false, 1},
    {1, "GUERRERO_GALO", "GUERRERO_GALO_DEFAULT", 22.0f, 20.0f, 16, false, 0},
    {0, "SAGITARIO", "SAGITARIO_DEFAULT", 10.0f, 20.0f, 16, false, 1},
    {1, "ARQUERO_BARBARO", "ARQUERO_BARBARO_DEFAULT", 30.0f, 20.0f, 16, false, 0},
    {0, "CATAPULTA_ROMANA", "DOTACION_CATAPULTA", 5.0f, 20.0f, 0, true, 3},
};
const char* const kBandos[] = {"Roma", "Galia"};

// The troops of the table on a 40 x 40 map with its path planners, seen by everybody and given
// their orders; the definitions are whatever registry is loaded. The first two troops' fight is
// the battle.
class CBatallaDeterminista {
public:
    template <size_t N>
    CBatallaDeterminista(const TTropaBatalla (&reparto)[N], const char* const (&razas)[2]) {
        listo = mundo.Reiniciar() == 0 && mundo.DarMapa().Init(&mundo, 40, 40) == 0;
        for (int b = 0; listo && b < 2; b++) {
            bandos[b] = mundo.CrearCivilizacion(kBandos[b], razas[b], b, "HUMANA");
            listo = bandos[b] != nullptr;
            if (listo) {
                bandos[b]->PonerJugador(b);
            }
        }
        for (size_t t = 0; listo && t < N; t++) {
            listo = Tropa(reparto[t]);
        }
        listo = listo && N >= 2 && mundo.PrepararCaminos() == 0;
        for (size_t t = 0; listo && t < N; t++) {
            tropas[t]->DarComportamiento()->Atacar(tropas[reparto[t].objetivo]->DarHandle(), false);
        }
        if (listo) {
            ids[0] = tropas[0]->DarHandle();
            ids[1] = tropas[1]->DarHandle();
        }
    }
    ~CBatallaDeterminista() { mundo.Descargar(); }
    CBatallaDeterminista(const CBatallaDeterminista&) = delete;
    CBatallaDeterminista& operator=(const CBatallaDeterminista&) = delete;

    bool Listo() const { return listo; }
    CMundo& Mundo() { return mundo; }
    // Both troops of the battle still stand.
    bool EnCurso() {
        CTablaEntes& entes = mundo.DarTablaEntes();
        return entes.BuscarHandle(ids[0]) && entes.BuscarHandle(ids[1]);
    }

private:
    bool Tropa(const TTropaBatalla& datos) {
        CTropa* tropa = mundo.CrearTropa(bandos[datos.bando], 0.0f,
                                         CrearVector3(datos.x, 0.0f, datos.z), datos.unidades,
                                         datos.tipo, datos.formacion, datos.tripulacion);
        if (!tropa) {
            return false;
        }
        tropa->PonerMascaraVisibilidad(0xFFFF);
        for (auto* n = tropa->DarUnidades().DarCabeza(); n; n = n->siguiente) {
            n->elemento->PonerMascaraVisibilidad(0xFFFF);
        }
        tropas.push_back(tropa);
        return true;
    }

    CMundo mundo;
    CCivilizacion* bandos[2] = {};
    std::vector<CTropa*> tropas;
    int32_t ids[2] = {-1, -1};
    bool listo = false;
};

// What a tick of the battle leaves: every soldier's position, hit points, flags and behaviour's
// flags and target, every troop behaviour's flags and targets, and the generator's seed.
uint64_t SumaBatalla(CMundo* mundo) {
    suma_mundo::CSumaFnv suma;
    ParaCadaTropa(mundo->DarCivilizaciones(), [&](CTropa* tropa) {
        const CComportamientoTropa* comportamiento = tropa->DarComportamiento();
        suma.Anyadir(tropa->DarHandle());
        suma.Anyadir(comportamiento ? comportamiento->DarFlags() : 0u);
        suma.Anyadir(comportamiento ? comportamiento->DarIdObjetivo() : -2);
        suma.Anyadir(comportamiento ? comportamiento->DarIdObjetivoActual() : -2);
        for (auto* n = tropa->DarUnidades().DarCabeza(); n; n = n->siguiente) {
            const CUnidad* unidad = n->elemento;
            const CComportamientoUnidad* suyo = unidad->DarComportamiento();
            suma.Anyadir(unidad->DarPosicion3D());
            suma.Anyadir(unidad->DarVida());
            suma.Anyadir(unidad->DarFlags());
            suma.Anyadir(suyo ? suyo->DarFlags() : 0u);
            suma.Anyadir(suyo ? suyo->DarIdObjetivo() : -2);
        }
    });
    suma.Anyadir(DarSemillaAleatorio());
    return suma.Dar();
}

// What one run of a battle showed: the sums, one per tick until one of its two troops is gone,
// the projectiles that flew and the ticks in which a machine held a loaded projectile.
struct TBatallaLibrada {
    std::vector<uint64_t> sumas;
    int32_t proyectiles = 0;
    int32_t ticksCargada = 0;
};

bool MaquinaCargada(CMundo* mundo) {
    bool cargada = false;
    ParaCadaTropa(mundo->DarCivilizaciones(), [&](CTropa* tropa) {
        const CComportamientoTropa* comportamiento = tropa->DarComportamiento();
        cargada = cargada || (comportamiento && comportamiento->DarProyectilPreparado());
    });
    return cargada;
}

template <size_t N>
TBatallaLibrada Librar(uint32_t semilla, const TTropaBatalla (&reparto)[N],
                       const char* const (&razas)[2]) {
    PonerSemillaAleatorio(semilla);
    CBatallaDeterminista batalla(reparto, razas);
    EXPECT_TRUE(batalla.Listo());
    TBatallaLibrada librada;
    for (int tick = 0; batalla.Listo() && tick < kMaxTicksBatalla && batalla.EnCurso(); tick++) {
        batalla.Mundo().Actualizar();
        librada.sumas.push_back(SumaBatalla(&batalla.Mundo()));
        librada.ticksCargada += MaquinaCargada(&batalla.Mundo()) ? 1 : 0;
    }
    EXPECT_FALSE(batalla.EnCurso()) << "one side is gone";
    librada.proyectiles = batalla.Mundo().DarIndiceProyectiles().DarSiguienteId();
    return librada;
}

// The first tick on which the two runs differ; -1 when they agree throughout.
int PrimerTickDistinto(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; i++) {
        if (a[i] != b[i]) {
            return static_cast<int>(i);
        }
    }
    return a.size() == b.size() ? -1 : static_cast<int>(n);
}

TEST(DeterminismoMundoTest, TwoTroopsOfSixteenFightTheSameBattleTickByTickFromOneSeed) {
    CDefinicionesFijadas definiciones("batalla");
    ASSERT_TRUE(definiciones.Listas());
    const char* const razas[] = {"Batalla", "Batalla"};
    const TBatallaLibrada primera = Librar(kSemilla, kBatallaFijada, razas);
    const TBatallaLibrada segunda = Librar(kSemilla, kBatallaFijada, razas);
    ASSERT_GT(primera.sumas.size(), 10u);
    EXPECT_EQ(PrimerTickDistinto(primera.sumas, segunda.sumas), -1);
    EXPECT_NE(PrimerTickDistinto(primera.sumas, Librar(kSemilla + 1, kBatallaFijada, razas).sumas),
              -1)
        << "the sums see what the generator drives";
}

TEST(DeterminismoMundoTest, ArchersOnBothSidesAndACatapultKeepTheBattleTheSameFromOneSeed) {
    CDefinicionesMuestra definiciones;
    const char* const razas[] = {"Romanos", "Barbaros"};
    const TBatallaLibrada primera = Librar(kSemilla, kBatallaMuestra, razas);
    const TBatallaLibrada segunda = Librar(kSemilla, kBatallaMuestra, razas);
    ASSERT_GT(primera.sumas.size(), 10u);
    EXPECT_GT(primera.proyectiles, 0) << "the archers shot";
    EXPECT_GT(primera.ticksCargada, 0) << "the catapult loaded";
    EXPECT_EQ(PrimerTickDistinto(primera.sumas, segunda.sumas), -1);
    EXPECT_EQ(primera.proyectiles, segunda.proyectiles);
}

}  // namespace
