/*
 * Records wishes for troops and turns each into a request when asked. Init stores the parameters,
 * CrearPeticion later builds the matching request and hands it to Ofrecer, which settles who owns
 * it. Every derived need saves its own block with the base record nested inside, and
 * SerializarNecesidad puts presence and type in front so that a load knows which class to make.
 * The order of the fields in each Serializar is the saved layout, shared by both directions.
 */
#include "ai/objectives/Necesidades.h"

#include "ai/groups/ListaRegistros.h"
#include "ai/objectives/CreacionObjetivos.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/strategies/PeticionApoyo.h"
#include "ai/strategies/PeticionAtacarVariosFrentes.h"
#include "ai/strategies/PeticionConquistaPueblo.h"
#include "ai/strategies/PeticionRefuerzo.h"
#include "base/Archivo.h"
#include "world/ContextoSerializacion.h"

namespace {

// The request joins the candidates when it is made and no equal one is there; else it goes.
bool Ofrecer(std::vector<CPeticion*>* candidatas, CPeticion* peticion, int resultadoInit) {
    // Takes ownership of the request. On true the candidate list holds it; on false it has been
    // deleted, so the caller must not touch it again. The tests run left to right, so a request
    // whose Init failed is never compared with the candidates.
    if (resultadoInit != 0 || !candidatas ||
        !AnyadirPeticionUnica(candidatas, peticion, nullptr)) {
        delete peticion;
        return false;
    }
    return true;
}

}  // namespace

// Each derived Init goes through here, and this is what marks the need active. Reinforcement and
// troop attacks pass false and -1, as they serve no other civilization.
void CNecesidadTropas::IniciarBase(CCerebroIA* nuevoCerebro, int32_t nuevoIdObjetivo, bool sirve,
                                   int32_t civilizacion) {
    cerebro = nuevoCerebro;
    idObjetivo = nuevoIdObjetivo;
    sirveAOtraCivilizacion = sirve;
    civilizacionServida = civilizacion;
    activo = true;
}

int CNecesidadTropas::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &idObjetivo);
    SerializarBoolsSiOk(archivo, &resultado, {&sirveAOtraCivilizacion});
    SerializarSiOk32(archivo, contexto, &resultado, &civilizacionServida);
    // The brain is a pointer and cannot be saved, so a load takes it from the context. The active
    // flag is not saved either: a need that was loaded counts as active.
    if (resultado == 0 && !archivo->Escribiendo()) {
        cerebro = contexto->DarCerebroIA();
        activo = true;
    }
    SaltarBloqueSiOk(archivo, &resultado);
    return resultado;
}

// --- reinforcement ---

int CNecesidadRefuerzo::Init(CCerebroIA* cerebro, int32_t idObjetivo, const TPuntoRefuerzo& nuevo,
                             int32_t nuevosRoles, int32_t minima, int32_t maxima, bool sin,
                             int32_t nuevaReserva) {
    IniciarBase(cerebro, idObjetivo, false, -1);
    punto = nuevo;
    roles = nuevosRoles;
    potenciaMinima = minima;
    potenciaMaxima = maxima;
    sinPeticion = sin;
    reserva = nuevaReserva;
    return 0;
}

// With sinPeticion set, the need only carries its data for others to read and answers false before
// anything is allocated. The parameter is called reservaTropas because the member reserva is a
// plain number that plays no part in the request.
bool CNecesidadRefuerzo::CrearPeticion(std::vector<CPeticion*>* candidatas,
                                       CReservaTropas* reservaTropas) {
    if (sinPeticion) {
        return false;
    }
    auto* peticion = new CPeticionRefuerzo;
    return Ofrecer(candidatas, peticion,
                   peticion->Init(reservaTropas, punto, roles, potenciaMinima, potenciaMaxima,
                                  DarIdObjetivo(), DarCerebro()));
}

int CNecesidadRefuerzo::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    // The base record, with its own pair of block steps, sits inside this block, so it must come
    // right after the opening step in both directions.
    if (resultado == 0) resultado = CNecesidadTropas::Serializar(archivo, contexto);
    if (resultado == 0) resultado = punto.Serializar(archivo, contexto);
    for (int32_t* campo : {&roles, &potenciaMinima, &potenciaMaxima}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    SerializarBoolsSiOk(archivo, &resultado, {&sinPeticion});
    SerializarSiOk32(archivo, contexto, &resultado, &reserva);
    SaltarBloqueSiOk(archivo, &resultado);
    return resultado;
}

// --- support ---

int CNecesidadApoyo::Init(CCerebroIA* cerebro, bool sirve, int32_t civilizacion,
                          int32_t idObjetivo, const TVector2D& nuevoPunto, float distancia,
                          int32_t minima, int32_t maxima, bool esPrioritario, bool esperar) {
    IniciarBase(cerebro, idObjetivo, sirve, civilizacion);
    punto = nuevoPunto;
    distanciaMaxima = distancia;
    potenciaMinima = minima;
    potenciaMaxima = maxima;
    prioritario = esPrioritario;
    esperarAlAcabar = esperar;
    return 0;
}

// The request's Init runs while the arguments of Ofrecer are evaluated, so Ofrecer receives its
// result and can delete a request that failed to initialise.
bool CNecesidadApoyo::CrearPeticion(std::vector<CPeticion*>* candidatas,
                                    CReservaTropas* reserva) {
    auto* peticion = new CPeticionApoyo;
    return Ofrecer(candidatas, peticion,
                   peticion->Init(DarCerebro(), DarSirveAOtraCivilizacion(),
                                  DarCivilizacionServida(), reserva, DarIdObjetivo(), punto,
                                  distanciaMaxima, potenciaMinima, potenciaMaxima, prioritario,
                                  esperarAlAcabar));
}

int CNecesidadApoyo::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = CNecesidadTropas::Serializar(archivo, contexto);
    SerializarFinitosSiOk(archivo, &resultado, {&punto.x, &punto.z, &distanciaMaxima});
    SerializarSiOk32(archivo, contexto, &resultado, &potenciaMinima);
    // The priority byte stands between the two powers.
    SerializarBoolsSiOk(archivo, &resultado, {&prioritario});
    SerializarSiOk32(archivo, contexto, &resultado, &potenciaMaxima);
    SerializarBoolsSiOk(archivo, &resultado, {&esperarAlAcabar});
    SaltarBloqueSiOk(archivo, &resultado);
    return resultado;
}

// --- attack on enemy troops ---

int CNecesidadAtaqueTropas::Init(CCerebroIA* cerebro, int32_t idObjetivo, int32_t nuevaClave,
                                 int32_t minima, int32_t maxima, float distancia2,
                                 const TVector2D& nuevoPunto,
                                 const std::vector<int32_t>* nuevosObjetivos) {
    // Tested before anything is stored, so a refused Init leaves the need as it was, not half
    // filled and active.
    if (!nuevosObjetivos) {
        return 1;
    }
    IniciarBase(cerebro, idObjetivo, false, -1);
    clave = nuevaClave;
    potenciaMinima = minima;
    potenciaMaxima = maxima;
    distanciaMaxima2 = distancia2;
    punto = nuevoPunto;
    // A copy, so the caller's list may change or go while the need waits for its planning step.
    objetivos = *nuevosObjetivos;
    return 0;
}

void CNecesidadAtaqueTropas::End() {
    objetivos.clear();
    CNecesidadTropas::End();
}

bool CNecesidadAtaqueTropas::CrearPeticion(std::vector<CPeticion*>* candidatas,
                                           CReservaTropas* reserva) {
    auto* peticion = new CPeticionAtacarVariosFrentes;
    return Ofrecer(candidatas, peticion,
                   peticion->Init(DarCerebro(), reserva, DarIdObjetivo(), clave, potenciaMinima,
                                  potenciaMaxima, distanciaMaxima2, punto, &objetivos));
}

int CNecesidadAtaqueTropas::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = CNecesidadTropas::Serializar(archivo, contexto);
    for (int32_t* campo : {&clave, &potenciaMinima, &potenciaMaxima}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    SerializarFinitosSiOk(archivo, &resultado, {&distanciaMaxima2, &punto.x, &punto.z});
    int32_t cuenta = int32_t(objetivos.size());
    SerializarSiOk32(archivo, contexto, &resultado, &cuenta);
    if (resultado == 0 && !archivo->Escribiendo()) {
        // Each handle takes 4 bytes, so 10 handles need 40 bytes left. The check comes before the
        // list is sized, and the -1 entries are placeholders that the loop below overwrites.
        if (!CuentaLegible(archivo, cuenta, 4)) {
            return 1;
        }
        objetivos.assign(size_t(cuenta), -1);
    }
    for (int32_t& handle : objetivos) {
        SerializarSiOk32(archivo, contexto, &resultado, &handle);
    }
    SaltarBloqueSiOk(archivo, &resultado);
    return resultado;
}

// --- village conquest ---

int CNecesidadConquista::Init(CCerebroIA* cerebro, bool sirve, int32_t civilizacion,
                              int32_t idObjetivo, int32_t nuevoPueblo) {
    IniciarBase(cerebro, idObjetivo, sirve, civilizacion);
    idPueblo = nuevoPueblo;
    return 0;
}

// The village is kept as an id and looked up only now, so one that has left the memory since Init
// yields false instead of a stale pointer. True does not prove that a candidate was added: it is
// also the answer when a conquest already claims the village.
bool CNecesidadConquista::CrearPeticion(std::vector<CPeticion*>* candidatas,
                                        CReservaTropas* reserva) {
    CCerebroIA* cerebro = DarCerebro();
    CMemoriaIA* memoria = cerebro ? cerebro->DarMemoria() : nullptr;
    CElementoMemoria* elemento = memoria ? memoria->DarElemento(idPueblo) : nullptr;
    if (!elemento) {
        return false;
    }
    // A conquest of the village is under way already: nothing is needed.
    if (elemento->TieneReclamoDeTipo(OBJETIVO_CONQUISTA_PUEBLO2)) {
        return true;
    }
    auto* peticion = new CPeticionConquistaPueblo;
    return Ofrecer(candidatas, peticion,
                   peticion->Init(reserva, elemento, cerebro, DarSirveAOtraCivilizacion(),
                                  DarCivilizacionServida()));
}

int CNecesidadConquista::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = CNecesidadTropas::Serializar(archivo, contexto);
    SerializarSiOk32(archivo, contexto, &resultado, &idPueblo);
    SaltarBloqueSiOk(archivo, &resultado);
    return resultado;
}

// Both archivo and necesidad must be non-null, as they are used at once. A load overwrites
// *necesidad without deleting what it pointed to, so the owner must release an earlier need first.
int SerializarNecesidad(CArchivo* archivo, CContextoSerializacion* contexto,
                        CNecesidadTropas** necesidad) {
    bool presente = *necesidad != nullptr;
    if (archivo->SerializarBool(&presente) != 0) {
        return 1;
    }
    if (!presente) {
        if (!archivo->Escribiendo()) *necesidad = nullptr;
        return 0;
    }
    // Saving asks the object for its type; on loading, -1 merely fills the variable until the
    // archive supplies the code. A support need, for example, is written as presence, then 1, then
    // its record.
    int32_t tipo = archivo->Escribiendo() ? (*necesidad)->GetTipo() : -1;
    if (archivo->SerializarEntero32(&tipo) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        *necesidad = CrearNecesidadPorTipo(tipo);
        if (!*necesidad) {
            return 1;
        }
    }
    // The virtual call picks the record of the actual class. If it fails during a load, the new
    // need stays in *necesidad, and the owner still has to delete it.
    return (*necesidad)->Serializar(archivo, contexto);
}
