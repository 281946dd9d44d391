/*
 * Steers a column of carts so that each rolls only as far along its route as the guided side's
 * troops, or the cart in front, leave free. Update refreshes the carts, then goes through the
 * column from its head and hands each cart, with the one ahead, to Conducir, which measures the
 * free stretch through DistanciaLibre and calls Detener or Avanzar. Init has to come before the
 * range setters and AnyadirConvoy, since it restores the default ranges and empties the column;
 * Start then puts the carts on their routes. The list owns its carts.
 */
#include "ai/tactics/TacticaMostrarRutaCarros.h"

#include <algorithm>
#include <new>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/Convoy.h"
#include "base/Archivo.h"
#include "troops/CerebroTropa.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"

const char kNombreTacticaMostrarRutaCarros[] = "CTacticaMostrarRutaCarros";

namespace {

// Half the cart's radius counts into the reach of its front.
constexpr float kFraccionRadioCarro = 0.5f;
// The least a saved cart takes: its blocks, state, cart, route presence and counts.
constexpr int64_t kBytesConvoyMinimo = 20;

}  // namespace

// End frees the carts only while the tactic is active, so the destructor empties the column
// whatever the state.
CTacticaMostrarRutaCarros::~CTacticaMostrarRutaCarros() { VaciarConvoyes(); }

void CTacticaMostrarRutaCarros::VaciarConvoyes() {
    for (auto* nodo = convoyes.DarCabeza(); nodo; nodo = nodo->siguiente) {
        delete nodo->elemento;
    }
    convoyes.Vaciar();
}

void CTacticaMostrarRutaCarros::Reiniciar() {
    civilizacionGuiada = nullptr;
    VaciarConvoyes();
    rangoDeteccion = kRangoDeteccionCarros;
    rangoCercania = kRangoCercaniaCarros;
    separacionTropas = kSeparacionTropasCarros;
    separacionCarro = kSeparacionCarroCarros;
}

int CTacticaMostrarRutaCarros::Init(CCerebroIA* nuevoCerebro, CCivilizacion* guiada) {
    End();
    Reiniciar();
    (void)CTactica::Init(nuevoCerebro);
    civilizacionGuiada = guiada;
    return 0;
}

void CTacticaMostrarRutaCarros::End() {
    if (activa) {
        VaciarConvoyes();
    }
    CTactica::End();
}

int CTacticaMostrarRutaCarros::AnyadirConvoy(int32_t idCarro, const CLista<int32_t>* guardias,
                                             CRuta* ruta) {
    if (idCarro == -1 || !guardias || guardias->DarNumElementos() == 0 || !ruta) {
        return 1;
    }
    auto* convoy = new (std::nothrow) CConvoy;
    // A cart enters the list only after its Init succeeded, so a failure leaves the column as it
    // was.
    if (!convoy || convoy->Init(mundo, cerebro, idCarro, guardias, ruta) != 0) {
        delete convoy;
        return 1;
    }
    convoyes.Anyadir(convoy);
    return 0;
}

int CTacticaMostrarRutaCarros::QuitarConvoy(int32_t idCarro) {
    for (auto* nodo = convoyes.DarCabeza(); idCarro != -1 && nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->DarIdCarro() == idCarro) {
            delete nodo->elemento;
            convoyes.QuitarNodo(nodo);
            return 0;
        }
    }
    return 1;
}

bool CTacticaMostrarRutaCarros::Start() {
    for (auto* nodo = convoyes.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (!nodo->elemento->IniciarRuta()) {
            return false;
        }
    }
    return true;
}

const char* CTacticaMostrarRutaCarros::GetName() const { return kNombreTacticaMostrarRutaCarros; }

int32_t CTacticaMostrarRutaCarros::GetTipo() const { return TACTICA_MOSTRAR_RUTA_CARROS; }

void CTacticaMostrarRutaCarros::DebugDraw(IRenderContext* /*contexto*/) {}

void CTacticaMostrarRutaCarros::Update() {
    // Every cart is refreshed before the first is driven, so the checks on the cart ahead see its
    // state of this tick.
    for (auto* nodo = convoyes.DarCabeza(); nodo; nodo = nodo->siguiente) {
        nodo->elemento->Actualizar();
    }
    CConvoy* anterior = nullptr;
    for (auto* nodo = convoyes.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CConvoy* convoy = nodo->elemento;
        // A cart behind a destroyed one drives as if it headed the column, even when live carts
        // stand further ahead.
        const bool perdido = anterior && anterior->DarEstado() == ST_CONVOY_DESTRUIDO;
        Conducir(convoy, perdido ? nullptr : anterior);
        anterior = convoy;
    }
}

void CTacticaMostrarRutaCarros::Conducir(CConvoy* convoy, CConvoy* delante) {
    const int32_t estadoCarro = convoy->DarEstado();
    if ((estadoCarro == ST_CONVOY_COLOCACION && !convoy->EstaColocado()) ||
        estadoCarro == ST_CONVOY_DEFENDIENDO) {
        return;
    }
    const CTropa* carro = BuscarTropaViva(mundo, convoy->DarIdCarro());
    CCerebroTropa* cerebroCarro = carro ? carro->DarCerebro() : nullptr;
    if (!cerebroCarro) {
        return;
    }
    // The limit flag is cleared as the cart stops, so that a later Update can measure a new run
    // instead of stopping here again.
    if (cerebroCarro->LimiteAlcanzado() || (delante && !EstaDetras(delante, convoy, mundo))) {
        cerebroCarro->OlvidarLimiteAlcanzado();
        if (estadoCarro != ST_CONVOY_PARADO) {
            convoy->Parar();
        }
        return;
    }
    float distancia = 0.0f;
    float separacion = 0.0f;
    bool alFinal = false;
    float hastaCarro = -1.0f;
    if (!DistanciaLibre(*carro, delante, &distancia, &separacion, &alFinal, &hastaCarro)) {
        Detener(convoy, *carro);
        return;
    }
    // With radius 2 and a vanguard length of 3 the reach is 2 * 0.5 + 3 = 4. For a troop gap of 8
    // and the nearest troop at 20, 8 + 4 = 12 fits and the run is 20 - 4 = 16; at 11 the cart has
    // to wait. At the route's end neither gap nor reach counts and the whole distance is driven.
    const float alcance = convoy->DarRadioCarro() * kFraccionRadioCarro +
                          convoy->DarLongitudVanguardia();
    bool parar = !alFinal && separacion + alcance > distancia;
    float recorrido = alFinal ? distancia : distancia - alcance;
    // Guided troops waiting at the route's end would draw the cart onto the one ahead of it: the
    // rear guard of that one bounds its run as well.
    if (hastaCarro >= 0.0f) {
        // With the same reach of 4 and a cart gap of 4, a rear guard at 10 cuts a run of 16 down
        // to 6, and one at 7 makes the cart wait.
        parar = parar || separacionCarro + alcance > hastaCarro;
        recorrido = std::min(recorrido, hastaCarro - alcance);
    }
    if (parar) {
        Detener(convoy, *carro);
    } else {
        Avanzar(convoy, recorrido);
    }
}

bool CTacticaMostrarRutaCarros::DistanciaLibre(const CTropa& carro, CConvoy* delante,
                                               float* distancia, float* separacion,
                                               bool* alFinal, float* hastaCarro) const {
    CLista<int32_t> guiadas;
    TropasDeCivilizacionCerca(civilizacionGuiada, &carro, &guiadas, rangoDeteccion);
    *separacion = separacionTropas;
    CLista<int32_t> retaguardia;
    if (delante) {
        retaguardia.Anyadir(delante->DarIdRetaguardia());
    }
    CLista<TVector2D> ruta;
    bool finRuta = false;
    (void)PuntosRutaPorDelante(&carro, rangoDeteccion, &ruta, &finRuta);
    // Measuring along the route takes at least two points; with fewer the cart is held.
    if (ruta.DarNumElementos() < 2) {
        return false;
    }
    bool enUltimo = false;
    bool hallada = DistanciaEnRuta(guiadas, ruta, distancia, &enUltimo);
    bool detrasDeCarro = false;
    // The fallback asks for an empty list, not just a failed search: guided troops that are near
    // but fighting or off the route hold the cart back rather than letting it follow the one
    // ahead.
    if (!hallada && delante && guiadas.DarNumElementos() == 0) {
        // Nobody to follow but the cart in front: its rear guard, at the smaller gap.
        *separacion = separacionCarro;
        hallada = DistanciaEnRuta(retaguardia, ruta, distancia, &enUltimo);
        detrasDeCarro = true;
    }
    *alFinal = finRuta && enUltimo;
    // The rear guard is measured here only when it did not already supply distancia; otherwise
    // hastaCarro is -1 and Conducir applies the cart gap just once.
    float hasta = 0.0f;
    bool ultimoCarro = false;
    *hastaCarro = !detrasDeCarro && DistanciaEnRuta(retaguardia, ruta, &hasta, &ultimoCarro)
                      ? hasta
                      : -1.0f;
    return hallada;
}

bool CTacticaMostrarRutaCarros::DistanciaEnRuta(const CLista<int32_t>& tropas,
                                                const CLista<TVector2D>& ruta, float* distancia,
                                                bool* enUltimo) const {
    bool hallada = false;
    for (const auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento);
        float longitud = 0.0f;
        bool ultimo = false;
        // Troops in a fight or under attack are left out, so they do not draw the cart towards the
        // fighting.
        if (!tropa || EstaTropaCombatiendo(tropa) || TieneAtacanteVivoTropa(tropa, mundo) ||
            !DistanciaRutaHastaRadio(tropa, rangoCercania, ruta, &longitud, &ultimo)) {
            continue;
        }
        // The nearest troop sets the distance, but any counted one can set enUltimo: troops at 12
        // and 30, the second on the last stretch, give 12 and true.
        if (!hallada || longitud < *distancia) {
            *distancia = longitud;
        }
        hallada = true;
        *enUltimo = *enUltimo || ultimo;
    }
    return hallada;
}

// The cart waits, unless it is on a limited run that will stop it by itself.
void CTacticaMostrarRutaCarros::Detener(CConvoy* convoy, const CTropa& carro) {
    if (convoy->DarEstado() == ST_CONVOY_CUSTODIANDO && !carro.DarCerebro()->HayLimiteActivo()) {
        convoy->Parar();
    }
}

void CTacticaMostrarRutaCarros::Avanzar(CConvoy* convoy, float distancia) {
    // Read before Arrancar, which may change the state, because LimitarRecorrido is told whether
    // the cart set off from a standstill.
    const bool parado = convoy->DarEstado() == ST_CONVOY_PARADO;
    if (parado) {
        convoy->Arrancar();
    } else {
        convoy->Reanudar();
    }
    convoy->LimitarRecorrido(distancia, parado);
}

int CTacticaMostrarRutaCarros::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CTactica::Serialize(archivo, contexto);
    if (resultado != 0) {
        return resultado;
    }
    SerializarRefCivilizacion(archivo, contexto, &resultado, &civilizacionGuiada, mundo);
    if (resultado == 0 && !archivo->Escribiendo() && !civilizacionGuiada) {
        resultado = 1;
    }
    if (resultado == 0) {
        resultado = SerializarConvoyes(archivo, contexto);
    }
    // The order here is the order in the record; after the first error the remaining fields are
    // skipped and that error is returned.
    for (float* campo : {&rangoDeteccion, &rangoCercania, &separacionTropas, &separacionCarro}) {
        if (resultado == 0) {
            resultado = SerializarFinito(archivo, campo);
        }
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

int CTacticaMostrarRutaCarros::SerializarConvoyes(CArchivo* archivo,
                                                  CContextoSerializacion* contexto) {
    int32_t cuenta = convoyes.DarNumElementos();
    if (archivo->SerializarEntero32(&cuenta) != 0) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        for (auto* nodo = convoyes.DarCabeza(); nodo; nodo = nodo->siguiente) {
            const int resultado = nodo->elemento->Serializar(archivo, contexto);
            if (resultado != 0) {
                return resultado;
            }
        }
        return 0;
    }
    VaciarConvoyes();
    // At 20 bytes or more a cart, a count of 3 needs 60 bytes left. The test comes before anything
    // is allocated, and a refusal leaves the column empty.
    if (!CuentaLegible(archivo, cuenta, kBytesConvoyMinimo)) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta; i++) {
        auto* convoy = new (std::nothrow) CConvoy;
        const int resultado = convoy ? convoy->Serializar(archivo, contexto) : 1;
        // Only the cart that failed is deleted; those read before it stay in the column, which
        // owns them.
        if (resultado != 0) {
            delete convoy;
            return resultado;
        }
        convoyes.Anyadir(convoy);
    }
    return 0;
}
