/*
 * Turns script calls, type numbers and need types into AI objectives and troop needs. For a script
 * call, CrearObjetivoPorName-style dispatch is a table search: CrearObjetivoPorNombre finds the
 * creator by name, packs world, brain, remaining values and message buffer into a TCreacion, and
 * the creator checks the values, resolves names and initialises the objective.
 * CrearObjetivoPorTipo makes a bare object from a number, and CrearObjetivoIniciado follows it
 * with the default initialisation of that kind. A failed creation deletes its object and gives
 * null, on the script path with a message too, so a pointer that comes back is the caller's to
 * keep.
 */
#include "ai/objectives/CreacionObjetivos.h"

#include <strings.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "ai/analysis/RegistroRutas.h"
#include "ai/objectives/Necesidades.h"
#include "ai/objectives/ObjetivoAsaltarCampamento.h"
#include "ai/objectives/ObjetivoAtacarPunto.h"
#include "ai/objectives/ObjetivoAtacarPuntoPorRuta.h"
#include "ai/objectives/ObjetivoAtacarVariosFrentes.h"
#include "ai/objectives/ObjetivoAtacarZona2.h"
#include "ai/objectives/ObjetivoAtaqueFortaleza.h"
#include "ai/objectives/ObjetivoAtaquePeriodico.h"
#include "ai/objectives/ObjetivoBusquedaYCaza.h"
#include "ai/objectives/ObjetivoCazaYCaptura.h"
#include "ai/objectives/ObjetivoConquistaPueblo2.h"
#include "ai/objectives/ObjetivoDefenderPosicion.h"
#include "ai/objectives/ObjetivoDefensaSemiCoordinada.h"
#include "ai/objectives/ObjetivoDefensaFortaleza.h"
#include "ai/objectives/ObjetivoExploracion.h"
#include "ai/objectives/ObjetivoGestionLibres.h"
#include "ai/objectives/ObjetivoHuidaLista.h"
#include "ai/objectives/ObjetivoHuidaYRefuerzo.h"
#include "ai/objectives/ObjetivoInterno.h"
#include "ai/objectives/ObjetivoMostrarRuta.h"
#include "ai/objectives/ObjetivoMostrarRutaCarros.h"
#include "ai/objectives/ObjetivoOleadasFortaleza.h"
#include "ai/objectives/ObjetivoPatrullaOleadasPeriodicas.h"
#include "ai/objectives/ObjetivoPuentesRhin.h"
#include "ai/objectives/ObjetivoRefuerzo.h"
#include "ai/objectives/ObjetivoRetirada.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/tactics/ParametrosIA.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "script/ArgumentosScript.h"
#include "script/HandleMundo.h"
#include "script/ValorScript.h"
#include "structures/Andamio.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// A name's position is its type number, so the order must match the OBJETIVO_ values:
// NombreTipoObjetivo indexes the table and BuscarTipoObjetivo returns the position. Having a name
// here does not make a kind creatable from scripts; AtacarZona2, Apoyo and HuidaYRefuerzo have no
// entry in kCreadores.
const char* const kNombresTipoObjetivo[kNumTiposObjetivo] = {
    "ConquistaPueblo2",      "Exploracion",           "AtacarZona2",
    "Refuerzo",              "AsaltarCampamento",     "DefensaSemiCoordinada",
    "CazaYCaptura",          "GestionLibres",         "DefenderPosicion",
    "AtaquePeriodico",       "DefensaFortaleza",      "AtaqueFortaleza",
    "Retirada",              "PatrullaOleadasPeriodicas", "Apoyo",
    "AtacarVariosFrentes",   "BusquedaYCaza",         "PuentesRhin",
    "HuidaLista",            "HuidaYRefuerzo",        "MostrarRuta",
    "MostrarRutaCarros",     "AtacarPunto",           "AtacarPuntoPorRuta",
    "OleadasFortaleza",
};

// These texts reach the script author through the message buffer; several creators share them, so
// changing one changes the report of many kinds.
constexpr char kErrorParametros[] = "Error en los parametros";
constexpr char kErrorObjetivo[] = "Hubo un error al crear el objetivo";
constexpr char kErrorCrear[] = "Error al crear objetivo";
// Seconds to AI steps.
constexpr int32_t kPasosPorSegundo = 15;
// Degrees to radians, in the factors scripts have always used.
constexpr float kDosPi = 6.283185f;
// One turn divided by 360. With kDosPi, 90 degrees become 90 * 6.283185 * 0.0027777778, about
// 1.5708 radians.
constexpr float kInversoGradosVuelta = 0.0027777778f;

// What every creator works with.
struct TCreacion {
    // May be null: the lookups below test it and then answer null, so a creator reports a missing
    // object instead of crashing.
    CMundo* mundo;
    CCerebroIA* cerebro;
    const CValorScript* valores;  // after the kind name
    int cuenta;
    char* mensaje;
    size_t tamMensaje;

    // The count is tested before the value is read, so an absent value is simply no text. Just the
    // upper bound is tested, so i must not be negative.
    bool EsTexto(int i) const { return i < cuenta && valores[i].DarTipo() == SCRIPT_STRING; }
    // Stricter than Numero: this asks for a value of float type, while Numero takes whatever
    // ConvertirAFloat can convert. Creators that must reject a wrong type test this first.
    bool EsNumero(int i) const { return i < cuenta && valores[i].DarTipo() == SCRIPT_FLOAT; }
    // A value that is no string reads as an empty text.
    const char* Texto(int i) const { return EsTexto(i) ? valores[i].DarTexto() : ""; }
    // A value that does not convert reads as 0.
    float Numero(int i) const {
        // The count test stops the conversion from reading past the values; an absent value gives
        // 0, just like one that fails to convert. A creator that must tell 0 from nothing has to
        // check cuenta or EsNumero itself.
        float numero = 0.0f;
        return i < cuenta && valores[i].ConvertirAFloat(&numero) == 0 ? numero : 0.0f;
    }
    // Fractions are lost here, before Pasos multiplies: 2.5 seconds become 2, then 2 * 15 = 30
    // steps.
    int32_t Entero(int i) const { return TruncarFloatScript(Numero(i)); }
    // Seconds truncated, then in steps.
    int32_t Pasos(int i) const { return Entero(i) * kPasosPorSegundo; }

    // Writes the message and returns null typed as an objective, so a creator can report and leave
    // in one return statement. The format attribute counts the hidden this as argument 1, hence 2
    // for the format and 3 for its values; it lets the compiler check them.
    CObjetivo* Fallo(const char* formato, ...) const __attribute__((format(printf, 2, 3))) {
        va_list argumentos;
        va_start(argumentos, formato);
        EscribirMensajeIAV(mensaje, tamMensaje, formato, argumentos);
        va_end(argumentos);
        return nullptr;
    }
    // The class's objective after its own initialisation with the brain and those values;
    // null with the kind's message on failure.
    template <class T, class... TArgs>
    T* Iniciado(const char* fallo, TArgs... argumentos) const {
        // The values travel by copy, so Init must accept them in the order given, after the brain.
        // Classes whose Init takes the brain elsewhere, such as CObjetivoAsaltarCampamento, cannot
        // be made through here.
        auto* objetivo = new T;
        if (objetivo->Init(cerebro, argumentos...) != 0) {
            delete objetivo;
            // The text goes through "%s" so that a percent sign in it would not be read as a
            // format.
            Fallo("%s", fallo);
            return nullptr;
        }
        return objetivo;
    }
    CMapaLogico* Mapa() const { return mundo ? &mundo->DarMapa() : nullptr; }
    // Null means either no route of that name or no registry to search; the callers cannot tell
    // these apart.
    CRuta* Ruta(const char* nombre) const {
        CRegistroRutas* rutas = mundo ? mundo->DarRegistroRutas() : nullptr;
        return rutas ? rutas->BuscarRuta(nombre) : nullptr;
    }
    // An empty name is not searched for, so an absent or non-text value, which Texto turns into an
    // empty text, finds nothing. The name is dereferenced and must not be null.
    CEstructura* Estructura(const char* nombre) const {
        return mundo && *nombre ? BuscarEstructuraSilenciosa(mundo, nombre) : nullptr;
    }
    CTropa* Tropa(const char* nombre) const {
        return mundo && *nombre ? BuscarTropaSilenciosa(mundo, nombre) : nullptr;
    }
    CCivilizacion* Civilizacion(const char* nombre) const {
        return mundo ? mundo->BuscarObjetoPorNombre(nombre) : nullptr;
    }
    // The point of values i and i + 1, moved into the map.
    TVector2D PuntoEnMapa(int i) const {
        // Reads two consecutive values as x and z. Without a map the point stays as the script
        // gave it.
        TVector2D punto = CrearVector2D(Numero(i), Numero(i + 1));
        if (CMapaLogico* mapa = Mapa()) {
            mapa->AjustarPunto(&punto);
        }
        return punto;
    }
};

// The number of the fortress of that name (without regard to case) in the logic map; -1 none.
int32_t NumeroFortaleza(const TCreacion& c, const char* nombre) {
    // The number returned is the position in the map's list. Empty slots and nameless fortresses
    // are skipped but still counted, so the number remains a valid position; with repeated names
    // the first one wins.
    CMapaLogico* mapa = c.Mapa();
    if (!mapa) {
        return -1;
    }
    const CVectorDinamico<CFortaleza*>& fortalezas = mapa->DarFortalezas();
    for (int i = 0; i < fortalezas.DarNumElementos(); i++) {
        if (fortalezas[i] && fortalezas[i]->DarNombre() &&
            strcasecmp(fortalezas[i]->DarNombre(), nombre) == 0) {
            return i;
        }
    }
    return -1;
}

// Needs the town's name and takes an optional second text. The objective is built on the brain's
// memory element for the town, not on the structure itself, so a town that exists but is not
// remembered is refused too.
CObjetivo* CrearConquistaPueblo2(const TCreacion& c) {
    if (c.cuenta < 1) {
        return c.Fallo("ConquistaPueblo2: Falta el nombre del pueblo");
    }
    const CEstructura* pueblo = c.Estructura(c.Texto(0));
    if (!pueblo) {
        return c.Fallo("ConquistaPueblo2: El pueblo [%s] no existe", c.Texto(0));
    }
    // The memory is tested before its element is asked for, since the brain may have none.
    // Checking here gives this case its own message instead of the general one below.
    if (!c.cerebro->DarMemoria() || !c.cerebro->DarMemoria()->DarElemento(pueblo->DarHandle())) {
        return c.Fallo("ConquistaPueblo2: Er, no tengo elemento de memoria para el pueblo");
    }
    // The second text is passed as null when it is absent or not a text, which keeps "not given"
    // apart from an empty string.
    CObjetivo* objetivo = CrearObjetivoClase<CObjetivoConquistaPueblo2>(
        c.cerebro->DarMemoria()->DarElemento(pueblo->DarHandle()), c.cerebro,
        c.EsTexto(1) ? c.Texto(1) : nullptr, true);
    return objetivo ? objetivo : c.Fallo("Hubo un error al crear el Objetivo ConquistaPueblo2");
}

CObjetivo* CrearAsaltarCampamento(const TCreacion& c) {
    if (c.cuenta < 1) {
        return c.Fallo("ObjetivoAsaltarCampamento: Falta el nombre del pueblo");
    }
    const CEstructura* campamento = c.Estructura(c.Texto(0));
    if (!campamento) {
        return c.Fallo("ObjetivoAsaltarCampamento: El pueblo [%s] no existe", c.Texto(0));
    }
    // Init takes the brain last here, so the shared Iniciado, which puts it first, does not fit
    // and its delete-on-failure has to be repeated by hand.
    auto* objetivo = new CObjetivoAsaltarCampamento;
    if (objetivo->Init(campamento->DarHandle(), c.EsTexto(1) ? c.Texto(1) : nullptr, c.cerebro) !=
        0) {
        delete objetivo;
        return c.Fallo("Hubo un error al crear el ObjetivoAsaltarCampamento");
    }
    return objetivo;
}

CObjetivo* CrearDefensaSemiCoordinada(const TCreacion& c) {
    return c.Iniciado<CObjetivoDefensaSemiCoordinada>(kErrorObjetivo);
}

CObjetivo* CrearCazaYCaptura(const TCreacion& c) {
    return c.Iniciado<CObjetivoCazaYCaptura>(kErrorObjetivo);
}

// Takes the handle of the objective to reinforce and, optionally, a point as two numbers. Without
// both numbers the reinforcement goes to the position of the reinforced objective.
CObjetivo* CrearRefuerzo(const TCreacion& c) {
    if (c.cuenta < 1) {
        return c.Fallo("ObjetivoRefuerzo: Falta el parametro objetivo a reforzar");
    }
    // Filled because ObjetivoDeHandle writes it, but not read: a value that is no objective handle
    // and a handle without an objective both give null and the same message.
    bool esObjetivo = false;
    const CObjetivo* reforzado = ObjetivoDeHandle(c.valores[0], &esObjetivo);
    if (!reforzado) {
        return c.Fallo("ObjtetivoRefuerzo: Falta el objetivo a reforzar");
    }
    TVector2D punto{};
    if (c.cuenta > 2 && c.EsNumero(1) && c.EsNumero(2)) {
        punto = CrearVector2D(c.Numero(1), c.Numero(2));
    } else {
        reforzado->GetPosicion(&punto);
    }
    // The reinforced objective is passed on by its id and the destination by its coordinates, so
    // no pointer to it goes into the new objective's initialisation.
    const TPuntoRefuerzo destino{false, punto.x, punto.z, -1};
    CObjetivo* objetivo =
        CrearObjetivoClase<CObjetivoRefuerzo>(c.cerebro, reforzado->DarId(), destino, 0);
    return objetivo ? objetivo : c.Fallo("%s", kErrorObjetivo);
}

CObjetivo* CrearGestionLibres(const TCreacion& c) {
    return c.Iniciado<CObjetivoGestionLibres>(
        "Hubo un error al crear el objetivo gestion libres");
}

CObjetivo* CrearExploracion(const TCreacion& c) {
    // Compared with regard to case, unlike the objective names. A missing or different text gives
    // false and is not an error.
    const bool acomodada = std::strcmp(c.Texto(0), "Acomodada") == 0;
    return c.Iniciado<CObjetivoExploracion>(kErrorObjetivo, acomodada);
}

// Just the number of values is checked. A route name that finds nothing is passed as null, leaving
// Init to accept or refuse it, and unreadable numbers become 0.
CObjetivo* CrearAtaquePeriodico(const TCreacion& c) {
    if (c.cuenta < 4) {
        return c.Fallo("AtaquePeriodico: Faltan parametros");
    }
    return c.Iniciado<CObjetivoAtaquePeriodico>("AtaquePeriodico: Hubo un error al crear el objetivo",
                                                c.Texto(0), c.Ruta(c.Texto(1)), c.Entero(2),
                                                c.Pasos(3));
}

CObjetivo* CrearDefensaFortaleza(const TCreacion& c) {
    if (c.cuenta < 1) {
        return c.Fallo("DefensaFortaleza: Faltan parametros");
    }
    int32_t numero = NumeroFortaleza(c, c.Texto(0));
    // An unknown name takes the map's first fortress.
    if (numero < 0 && c.Mapa() && c.Mapa()->DarFortaleza(0)) {
        numero = 0;
    }
    // Still negative here when there is no map or the map has no fortress 0, so the message about
    // the name also covers a map without fortresses.
    if (numero < 0) {
        return c.Fallo("CrearTacticaDefensaFortaleza: La fortaleza %s no existe", c.Texto(0));
    }
    return c.Iniciado<CObjetivoDefensaFortaleza>(kErrorObjetivo, numero);
}

CObjetivo* CrearDefenderPosicion(const TCreacion& c) {
    // With fewer than two values there is no point to read, so the form of Init that takes the
    // brain alone is used, even if one value was given.
    if (c.cuenta < 2) {
        return c.Iniciado<CObjetivoDefenderPosicion>(kErrorObjetivo);
    }
    // The script gives the heading in degrees and Init receives radians; 180 gives about 3.1416.
    // With no third value the heading is 0.
    const float rumbo = c.cuenta >= 3 ? c.Numero(2) * kDosPi * kInversoGradosVuelta : 0.0f;
    return c.Iniciado<CObjetivoDefenderPosicion>(kErrorObjetivo, c.PuntoEnMapa(0), rumbo);
}

CObjetivo* CrearAtaqueFortaleza(const TCreacion& c) {
    if (c.cuenta < 1) {
        return c.Fallo("AtaqueFortaleza: Faltan parametros");
    }
    // The fortress is given by number here, while DefensaFortaleza and OleadasFortaleza take a
    // name. A value that does not convert reads as 0 and so selects fortress 0.
    const int32_t numero = c.Entero(0);
    if (!c.Mapa() || !c.Mapa()->DarFortaleza(numero)) {
        return c.Fallo("AtaqueFortaleza: La fortaleza [%d] no existe", numero);
    }
    return c.Iniciado<CObjetivoAtaqueFortaleza>(
        "AtaqueFortaleza: Hubo un error al crear el objetivo", numero);
}

// The town objective is optional. With no values, with a first value that is not a handle, or with
// an empty handle, the retreat is initialised with null; a handle that is given must belong to a
// town conquest.
CObjetivo* CrearRetirada(const TCreacion& c) {
    const CObjetivo* pueblo = nullptr;
    if (c.cuenta >= 1 && c.valores[0].DarTipo() == SCRIPT_HANDLE && c.valores[0].DarHandle()) {
        bool esObjetivo = false;
        pueblo = ObjetivoDeHandle(c.valores[0], &esObjetivo);
        if (!esObjetivo) {
            return c.Fallo("El parametro no es un handle de un objetivo");
        }
        // A handle can be of the objective kind and still hold no objective, so null is tested
        // before the type is asked for.
        if (!pueblo || pueblo->GetTipo() != OBJETIVO_CONQUISTA_PUEBLO2) {
            return c.Fallo("El objetivo pasado como parametro no es un objetivo de pueblo");
        }
    }
    auto* objetivo = new CObjetivoRetirada;
    if (objetivo->Init(c.cerebro, pueblo) != 0) {
        delete objetivo;
        return c.Fallo("Se produjo un error al crear el objetivo");
    }
    return objetivo;
}

CObjetivo* CrearPatrullaOleadasPeriodicas(const TCreacion& c) {
    // The four values must be numbers by type, since a text read as 0 would otherwise pass
    // unnoticed as a count or a period.
    if (c.cuenta < 4 || !c.EsNumero(0) || !c.EsNumero(1) || !c.EsNumero(2) || !c.EsNumero(3)) {
        return c.Fallo("%s", kErrorParametros);
    }
    // Periods are seconds made steps after the multiplication.
    const auto pasos = [&c](int i) {
        // Multiplying first keeps part of the fraction: 2.5 seconds give 37.5 and then 37 steps,
        // where Pasos would give 30. Replacing this with Pasos would shorten fractional periods.
        return static_cast<uint32_t>(TruncarFloatScript(c.Numero(i) * kPasosPorSegundo));
    };
    return c.Iniciado<CObjetivoPatrullaOleadasPeriodicas>(
        "Hubo un error al crear el objetivo PatrullaOleadasPeriodicas", c.Entero(0), c.Entero(1),
        pasos(2), pasos(3));
}

CObjetivo* CrearAtacarVariosFrentes(const TCreacion& c) {
    if (!c.EsTexto(0)) {
        return c.Fallo("%s", kErrorParametros);
    }
    const CTropa* tropa = c.Tropa(c.Texto(0));
    if (!tropa) {
        return c.Fallo("La tropa no existe");
    }
    // The class takes a list of troop handles; the script names one troop, so the list has one
    // element.
    return c.Iniciado<CObjetivoAtacarVariosFrentes>(kErrorObjetivo,
                                                    std::vector<int32_t>{tropa->DarHandle()});
}

CObjetivo* CrearBusquedaYCaza(const TCreacion& c) {
    // Values that are not texts and names that find no troop are left out without a message, so
    // the list may end up shorter than the values given, or empty. A name given twice is listed
    // twice.
    std::vector<int32_t> ids;
    for (int i = 0; i < c.cuenta; i++) {
        if (const CTropa* tropa = c.Tropa(c.Texto(i))) {
            ids.push_back(tropa->DarHandle());
        }
    }
    return c.Iniciado<CObjetivoBusquedaYCaza>(kErrorObjetivo, ids);
}

// A bridge of that name, else the scaffold "<name>_AND" that builds one.
const CEstructura* BuscarPuente(const TCreacion& c, const char* nombre) {
    // A structure with the exact name that is not a bridge does not end the search; the scaffold
    // name is still tried.
    const CEstructura* estructura = c.Estructura(nombre);
    if (estructura && estructura->DarTipoEstructura() == PUENTE) {
        return estructura;
    }
    // The 8 extra characters leave room for "_AND" and the terminator after a name of the maximum
    // script length; snprintf would cut anything longer rather than overrun.
    char andamio[kLongitudMaximaTextoScript + 8];
    std::snprintf(andamio, sizeof andamio, "%s_AND", nombre);
    estructura = c.Estructura(andamio);
    // The order matters: EsAndamio must hold before the cast to CAndamio, and the null test before
    // both.
    return estructura && estructura->EsAndamio() &&
                   static_cast<const CAndamio*>(estructura)->ConstruyePuente()
               ? estructura
               : nullptr;
}

CObjetivo* CrearPuentesRhin(const TCreacion& c) {
    if (!c.EsTexto(0)) {
        return c.Fallo("%s", kErrorParametros);
    }
    const CEstructura* puente = BuscarPuente(c, c.Texto(0));
    if (!puente) {
        return c.Fallo("La estructura [%s] no existe o no es un puente ni un andamio",
                       c.Texto(0));
    }
    // The objective receives the position, not the structure, so a finished bridge and a scaffold
    // are handled alike from here on.
    return c.Iniciado<CObjetivoPuentesRhin>("Se produjo un error al crear el objetivo",
                                            puente->DarPosicion2D());
}

CObjetivo* CrearHuidaLista(const TCreacion& c) {
    if (!c.EsTexto(0) || !c.EsTexto(1)) {
        return c.Fallo("%s", kErrorParametros);
    }
    const CEstructura* pueblo = c.Estructura(c.Texto(0));
    // The type test follows the null test, and both failures share one message. The town is needed
    // just for its exit point.
    if (!pueblo || pueblo->DarTipoEstructura() != PUEBLO) {
        return c.Fallo("La estructura pasada como parametro no existe o no es un pueblo");
    }
    const CTropa* centurion = c.Tropa(c.Texto(1));
    if (!centurion) {
        return c.Fallo("La tropa [%s] no existe", c.Texto(1));
    }
    auto* objetivo = new CObjetivoHuidaLista;
    // The exit is a 3D point; the map plane is x and z, so the height y is dropped.
    const TVector3& salida = pueblo->DarPuntoSalida();
    static_cast<void>(objetivo->Init(c.cerebro, CrearVector2D(salida.x, salida.z)));
    objetivo->PonerCenturion(centurion->DarHandle());
    return objetivo;
}

// A new objective of the class initialised on the brain with the values given; null with the
// kind's message when it fails.
template <class T, class... A>
CObjetivo* Iniciado(const TCreacion& c, const char* fallo, A... valores) {
    // Until it is returned nobody else has been given the object by this function, so a failed
    // Init has to be followed by its deletion here.
    auto* objetivo = new T;
    if (objetivo->Init(c.cerebro, valores...) != 0) {
        delete objetivo;
        return c.Fallo("%s", fallo);
    }
    return objetivo;
}

// Takes a route name and a civilisation name. Both are resolved before the objective is made, so
// Init receives no null and each failure names what was not found.
CObjetivo* CrearMostrarRuta(const TCreacion& c) {
    if (!c.EsTexto(0) || !c.EsTexto(1)) {
        return c.Fallo("%s", kErrorParametros);
    }
    CRuta* ruta = c.Ruta(c.Texto(0));
    if (!ruta) {
        return c.Fallo("La ruta [%s] no existe", c.Texto(0));
    }
    CCivilizacion* guiada = c.Civilizacion(c.Texto(1));
    if (!guiada) {
        return c.Fallo("La civilizacion [%s] no existe", c.Texto(1));
    }
    return Iniciado<CObjetivoMostrarRuta>(c, kErrorCrear, ruta, guiada);
}

CObjetivo* CrearMostrarRutaCarros(const TCreacion& c) {
    if (!c.EsTexto(0)) {
        return c.Fallo("%s", kErrorParametros);
    }
    CCivilizacion* guiada = c.Civilizacion(c.Texto(0));
    if (!guiada) {
        return c.Fallo("La civilizacion [%s] no existe", c.Texto(0));
    }
    return Iniciado<CObjetivoMostrarRutaCarros>(c, kErrorCrear, guiada);
}

CObjetivo* CrearAtacarPunto(const TCreacion& c) {
    // The number test comes before PuntoEnMapa, which would read a missing coordinate as 0 and
    // send the attack to the map's edge or corner.
    if (!c.EsNumero(0) || !c.EsNumero(1)) {
        return c.Fallo("%s", kErrorParametros);
    }
    return Iniciado<CObjetivoAtacarPunto>(c, kErrorCrear, c.PuntoEnMapa(0));
}

CObjetivo* CrearAtacarPuntoPorRuta(const TCreacion& c) {
    if (!c.EsTexto(0)) {
        return c.Fallo("%s", kErrorParametros);
    }
    CRuta* ruta = c.Ruta(c.Texto(0));
    if (!ruta) {
        return c.Fallo("La ruta [%s] no existe", c.Texto(0));
    }
    return Iniciado<CObjetivoAtacarPuntoPorRuta>(c, kErrorCrear, ruta);
}

CObjetivo* CrearOleadasFortaleza(const TCreacion& c) {
    if (!c.EsTexto(0)) {
        return c.Fallo("OleadasFortaleza: Faltan parametros");
    }
    // Unlike DefensaFortaleza, an unknown name is an error here and does not fall back on the
    // first fortress.
    const int32_t numero = NumeroFortaleza(c, c.Texto(0));
    if (numero < 0) {
        return c.Fallo("OleadasFortaleza: La fortaleza [%s] no existe", c.Texto(0));
    }
    // The waits count only when both are given.
    const bool conEsperas = c.EsNumero(1) && c.EsNumero(2);
    // Waits of 20 and 10 seconds are passed as 300 and 150 steps; if just one of them is given,
    // both are passed as 0.
    return c.Iniciado<CObjetivoOleadasFortaleza>(
        "OleadasFortaleza: Hubo un error al crear el objetivo", numero,
        conEsperas ? c.Pasos(1) : 0, conEsperas ? c.Pasos(2) : 0);
}

// Pairs a script name with its creator. The creators share one signature so that
// CrearObjetivoPorNombre can call whichever it finds; a new kind needs a creator and an entry in
// the table.
struct TCreador {
    const char* nombre;
    CObjetivo* (*crear)(const TCreacion&);
};

// In the order names are compared.
constexpr TCreador kCreadores[] = {
    {"ConquistaPueblo2", CrearConquistaPueblo2},
    {"AsaltarCampamento", CrearAsaltarCampamento},
    {"DefensaSemiCoordinada", CrearDefensaSemiCoordinada},
    {"CazaYCaptura", CrearCazaYCaptura},
    {"Refuerzo", CrearRefuerzo},
    {"GestionLibres", CrearGestionLibres},
    {"Exploracion", CrearExploracion},
    {"AtaquePeriodico", CrearAtaquePeriodico},
    {"DefensaFortaleza", CrearDefensaFortaleza},
    {"DefenderPosicion", CrearDefenderPosicion},
    {"AtaqueFortaleza", CrearAtaqueFortaleza},
    {"Retirada", CrearRetirada},
    {"PatrullaOleadasPeriodicas", CrearPatrullaOleadasPeriodicas},
    {"AtacarVariosFrentes", CrearAtacarVariosFrentes},
    {"BusquedaYCaza", CrearBusquedaYCaza},
    {"PuentesRhin", CrearPuentesRhin},
    {"HuidaLista", CrearHuidaLista},
    {"MostrarRuta", CrearMostrarRuta},
    {"MostrarRutaCarros", CrearMostrarRutaCarros},
    {"AtacarPunto", CrearAtacarPunto},
    {"AtacarPuntoPorRuta", CrearAtacarPuntoPorRuta},
    {"OleadasFortaleza", CrearOleadasFortaleza},
};

}  // namespace

// --- names and factories ---

CObjetivo* ObjetivoDeHandle(const CValorScript& valor, bool* esObjetivo) {
    // The kind is checked before the cast to CHandleTrgObjetivo, which is valid just for
    // HANDLE_OBJETIVO. The flag is written on every path, so the caller can tell a wrong value
    // (false) from an objective handle that holds nothing (true with a null result).
    CHandle* handle = valor.DarTipo() == SCRIPT_HANDLE ? valor.DarHandle() : nullptr;
    *esObjetivo = handle && handle->DarTipo() == HANDLE_OBJETIVO;
    return *esObjetivo ? static_cast<CHandleTrgObjetivo*>(handle)->DarObjetivo() : nullptr;
}

int IdObjetivoAtracable(const CValorScript& valor, int32_t* id, char* mensaje,
                        size_t tamMensaje) {
    bool esObjetivo = false;
    const CObjetivo* objetivo = ObjetivoDeHandle(valor, &esObjetivo);
    // The first condition that fails chooses the message, from the most general to the most
    // specific: not a handle, not an objective's handle, a handle without objective. Past the test
    // below, objetivo is therefore not null.
    const char* error = valor.DarTipo() != SCRIPT_HANDLE ? kErrorParametros
                        : !esObjetivo                    ? "El handle no es de un objetivo"
                        : !objetivo                      ? "Error en el objetivo"
                                                         : nullptr;
    if (error) {
        // The id is left untouched on this path, so the caller must look at the result before
        // using it.
        return ErrorMensajeIA(mensaje, tamMensaje, error);
    }
    *id = objetivo->DarId();
    return 0;
}

const char* NombreTipoObjetivo(int32_t tipo) {
    // Both ends of the range are tested because the number indexes the table directly; -1, which
    // BuscarTipoObjetivo gives for an unknown name, lands on the fallback text.
    return tipo >= 0 && tipo < kNumTiposObjetivo ? kNombresTipoObjetivo[tipo]
                                                 : "Objetivo Desconocido";
}

int32_t BuscarTipoObjetivo(const char* nombre) {
    // The null test sits in the loop condition, so a null name skips the loop and gives -1 like an
    // unknown one.
    for (int32_t tipo = 0; nombre && tipo < kNumTiposObjetivo; tipo++) {
        if (strcasecmp(kNombresTipoObjetivo[tipo], nombre) == 0) {
            return tipo;
        }
    }
    return -1;
}

// The objects come without any Init call; the caller must initialise them or fill them in before
// use, and owns them. An unknown type gives null. A new type needs a case here as well as its name
// in the table.
CObjetivo* CrearObjetivoPorTipo(int32_t tipo) {
    switch (tipo) {
        case OBJETIVO_CONQUISTA_PUEBLO2:
            return new CObjetivoConquistaPueblo2;
        case OBJETIVO_ATACAR_ZONA2:
            return new CObjetivoAtacarZona2;
        case OBJETIVO_REFUERZO:
            return new CObjetivoRefuerzo;
        case OBJETIVO_ASALTAR_CAMPAMENTO:
            return new CObjetivoAsaltarCampamento;
        case OBJETIVO_MOSTRAR_RUTA:
            return new CObjetivoMostrarRuta;
        case OBJETIVO_MOSTRAR_RUTA_CARROS:
            return new CObjetivoMostrarRutaCarros;
        case OBJETIVO_ATACAR_PUNTO:
            return new CObjetivoAtacarPunto;
        case OBJETIVO_ATACAR_PUNTO_POR_RUTA:
            return new CObjetivoAtacarPuntoPorRuta;
        case OBJETIVO_RETIRADA:
            return new CObjetivoRetirada;
        case OBJETIVO_HUIDA_LISTA:
            return new CObjetivoHuidaLista;
        case OBJETIVO_HUIDA_Y_REFUERZO:
            return new CObjetivoHuidaYRefuerzo;
        case OBJETIVO_CAZA_Y_CAPTURA:
            return new CObjetivoCazaYCaptura;
        case OBJETIVO_DEFENDER_POSICION:
            return new CObjetivoDefenderPosicion;
        case OBJETIVO_DEFENSA_SEMI_COORDINADA:
            return new CObjetivoDefensaSemiCoordinada;
        case OBJETIVO_ATAQUE_PERIODICO:
            return new CObjetivoAtaquePeriodico;
        case OBJETIVO_DEFENSA_FORTALEZA:
            return new CObjetivoDefensaFortaleza;
        case OBJETIVO_ATAQUE_FORTALEZA:
            return new CObjetivoAtaqueFortaleza;
        // The support type is the one whose class name does not follow it: it is made as
        // CObjetivoInterno, and IniciarPorDefecto casts to that same class.
        case OBJETIVO_APOYO:
            return new CObjetivoInterno;
        case OBJETIVO_EXPLORACION:
            return new CObjetivoExploracion;
        case OBJETIVO_BUSQUEDA_Y_CAZA:
            return new CObjetivoBusquedaYCaza;
        case OBJETIVO_GESTION_LIBRES:
            return new CObjetivoGestionLibres;
        case OBJETIVO_ATACAR_VARIOS_FRENTES:
            return new CObjetivoAtacarVariosFrentes;
        case OBJETIVO_OLEADAS_FORTALEZA:
            return new CObjetivoOleadasFortaleza;
        case OBJETIVO_PATRULLA_OLEADAS_PERIODICAS:
            return new CObjetivoPatrullaOleadasPeriodicas;
        case OBJETIVO_PUENTES_RHIN:
            return new CObjetivoPuentesRhin;
        default:
            return nullptr;
    }
}

namespace {

// A fight for the map's first bridge; 1 when the map has none.
int IniciarPuentesPorDefecto(CObjetivoPuentesRhin* objetivo, CCerebroIA* cerebro) {
    CMundo* mundo = cerebro ? cerebro->DarMundo() : nullptr;
    // The count is tested before element 0 is read below. The 1 counts as a failure, so
    // CrearObjetivoIniciado deletes the objective on a map without bridges.
    if (!mundo || mundo->DarMapa().DarPuentes().DarNumElementos() == 0) {
        return 1;
    }
    return objetivo->Init(cerebro, mundo->DarMapa().DarPuentes()[0]->DarPosicion2D());
}

// The class's own initialisation with what a kind takes when nothing more is known: a zone
// attack goes by the influence map, a reinforcement reinforces nothing, a fortress is the map's
// first, a position defence holds the troops' own places, a support serves nobody at (0, 0).
int IniciarPorDefecto(CObjetivo* objetivo, CCerebroIA* cerebro) {
    // The casts below rely on GetTipo naming the object's real class, which holds for what
    // CrearObjetivoPorTipo makes. They are needed because these initialisations take their own
    // parameters, so a changed signature has to be followed here.
    switch (objetivo->GetTipo()) {
        case OBJETIVO_ATACAR_ZONA2:
            return static_cast<CObjetivoAtacarZona2*>(objetivo)->Init(cerebro, true);
        case OBJETIVO_REFUERZO:
            return static_cast<CObjetivoRefuerzo*>(objetivo)->Init(cerebro, -1, TPuntoRefuerzo{},
                                                                   0);
        case OBJETIVO_CAZA_Y_CAPTURA:
            return static_cast<CObjetivoCazaYCaptura*>(objetivo)->Init(cerebro);
        case OBJETIVO_DEFENDER_POSICION:
            return static_cast<CObjetivoDefenderPosicion*>(objetivo)->Init(cerebro);
        case OBJETIVO_DEFENSA_SEMI_COORDINADA:
            return static_cast<CObjetivoDefensaSemiCoordinada*>(objetivo)->Init(cerebro);
        case OBJETIVO_ATAQUE_PERIODICO:
            // No name, no route and zero for both numbers; a script must instead give four values
            // to create this kind.
            return static_cast<CObjetivoAtaquePeriodico*>(objetivo)->Init(cerebro, nullptr,
                                                                          nullptr, 0, 0);
        case OBJETIVO_DEFENSA_FORTALEZA:
            return static_cast<CObjetivoDefensaFortaleza*>(objetivo)->Init(cerebro, 0);
        case OBJETIVO_ATAQUE_FORTALEZA:
            return static_cast<CObjetivoAtaqueFortaleza*>(objetivo)->Init(cerebro, 0);
        case OBJETIVO_EXPLORACION:
            return static_cast<CObjetivoExploracion*>(objetivo)->Init(cerebro, false);
        case OBJETIVO_BUSQUEDA_Y_CAZA:
            return static_cast<CObjetivoBusquedaYCaza*>(objetivo)->Init(cerebro, {});
        case OBJETIVO_GESTION_LIBRES:
            return static_cast<CObjetivoGestionLibres*>(objetivo)->Init(cerebro);
        case OBJETIVO_APOYO: {
            // The support needs the index of its own civilisation; without a brain or a
            // civilisation it gets -1.
            const CCivilizacion* propia = cerebro ? cerebro->DarCivilizacion() : nullptr;
            return static_cast<CObjetivoInterno*>(objetivo)->Init(
                cerebro, propia ? propia->DarIndice() : -1, -1, TVector2D{}, false);
        }
        case OBJETIVO_ATACAR_VARIOS_FRENTES:
            return static_cast<CObjetivoAtacarVariosFrentes*>(objetivo)->Init(cerebro, {});
        case OBJETIVO_OLEADAS_FORTALEZA:
            return static_cast<CObjetivoOleadasFortaleza*>(objetivo)->Init(cerebro, 0, 0, 0);
        case OBJETIVO_PATRULLA_OLEADAS_PERIODICAS:
            return static_cast<CObjetivoPatrullaOleadasPeriodicas*>(objetivo)->Init(cerebro, 0, 0,
                                                                                   0, 0);
        case OBJETIVO_PUENTES_RHIN:
            return IniciarPuentesPorDefecto(static_cast<CObjetivoPuentesRhin*>(objetivo), cerebro);
        default:
            // Kinds without a case, such as the town conquest, the route displays or the retreat,
            // are initialised with the brain alone.
            return objetivo->Init(cerebro);
    }
}

}  // namespace

CObjetivo* CrearObjetivoIniciado(int32_t tipo, CCerebroIA* cerebro) {
    CObjetivo* objetivo = CrearObjetivoPorTipo(tipo);
    // The null test comes first, so an unknown type does not reach the initialisation. The caller
    // gets null both for an unknown type and for a failed start.
    if (objetivo && IniciarPorDefecto(objetivo, cerebro) != 0) {
        delete objetivo;
        return nullptr;
    }
    return objetivo;
}

CObjetivoConquistaPueblo2* CrearConquistaPueblo(CCerebroIA* cerebro, int32_t idPueblo) {
    // Without a brain or a memory the element is passed as null, and the outcome is left to
    // CrearObjetivoClase. The other arguments match those of the script creator when no second
    // text is given.
    CMemoriaIA* memoria = cerebro ? cerebro->DarMemoria() : nullptr;
    return CrearObjetivoClase<CObjetivoConquistaPueblo2>(
        memoria ? memoria->DarElemento(idPueblo) : nullptr, cerebro, nullptr, true);
}

// Expects the objective's name as the first value and its parameters after it. Null comes with a
// message already written, either here or by the creator.
CObjetivo* CrearObjetivoPorNombre(CMundo* mundo, CEstrategia* estrategia,
                                  const CValorScript* valores, int cuenta, char* mensaje,
                                  size_t tamMensaje) {
    if (cuenta < 1) {
        EscribirMensajeIA(mensaje, tamMensaje, "Hacen falta el nombre del objetivo");
        return nullptr;
    }
    // A first value that is not a text becomes an empty name, which matches no creator and so ends
    // as an unknown objective.
    const char* nombre = valores[0].DarTipo() == SCRIPT_STRING ? valores[0].DarTexto() : "";
    const auto creador =
        std::find_if(std::begin(kCreadores), std::end(kCreadores),
                     [nombre](const TCreador& c) { return strcasecmp(c.nombre, nombre) == 0; });
    // A missing strategy is refused with the same message, even when the name is known; past this
    // point its brain can be asked for.
    if (creador == std::end(kCreadores) || !estrategia) {
        EscribirMensajeIA(mensaje, tamMensaje, "Objetivo [%s] desconocido!!", nombre);
        return nullptr;
    }
    // The name is skipped, so the creators count from the first parameter: for "AtaqueFortaleza"
    // and 2, cuenta is 1 and Entero(0) gives 2.
    const TCreacion creacion{mundo, estrategia->DarCerebro(), valores + 1, cuenta - 1,
                             mensaje, tamMensaje};
    CObjetivo* objetivo = creador->crear(creacion);
    if (objetivo) {
        // The mark is set here once for the whole table, so individual creators need not do it;
        // objectives made by type or by CrearConquistaPueblo do not get it here.
        objetivo->PonerCreadoPorScript(true);
    }
    return objetivo;
}

bool AcogeHuidos(const CObjetivo* conquista) {
    // The cast gives null both for a null pointer and for an objective of another class, so either
    // one answers false without a separate test.
    const auto* pueblo = dynamic_cast<const CObjetivoConquistaPueblo2*>(conquista);
    return pueblo && pueblo->TieneCenturion();
}

// The counterpart of CrearObjetivoPorTipo for needs: a default-constructed object that the caller
// owns and has to fill in, or null for an unknown type.
CNecesidadTropas* CrearNecesidadPorTipo(int32_t tipo) {
    switch (tipo) {
        case NECESIDAD_REFUERZO:
            return new CNecesidadRefuerzo;
        case NECESIDAD_APOYO:
            return new CNecesidadApoyo;
        case NECESIDAD_ATAQUE_TROPAS:
            return new CNecesidadAtaqueTropas;
        case NECESIDAD_CONQUISTA:
            return new CNecesidadConquista;
        default:
            return nullptr;
    }
}
