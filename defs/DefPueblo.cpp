/*
 * Reads a village definition: its buildings, its groups of individuals with the routes they
 * follow, its smoke positions and its population figures. LeerDefPueblo dispatches the outer block
 * and hands each nested block to a reader of its own, which goes on with the same CLectorDatos.
 * Child records are created, filled and appended by shared helpers that release whatever cannot be
 * kept, so that ownership always rests either with a list or with the code still reading. A
 * village that fails at any stage is freed with everything gathered so far.
 */
#include "defs/DefPueblo.h"

#include <iterator>

#include "base/Texto.h"
#include "defs/Definiciones.h"

namespace {

// PC_INDIVIDUO and PC_MOTOR share the value 36. This works because they belong to different
// keyword tables, each with its own dispatch; two keywords of one table need different values.
enum : int32_t {
    PC_TIPO = 27,
    PC_INDIVIDUO = 36,
    PC_MOTOR = 36,
    PC_FLAGS = 114,
    PC_EDIFICIO = 141,
    PC_POSICION = 142,
    PC_ORIENTACION = 143,
    PC_GRUPO_INDIVIDUOS = 144,
    PC_TELETRANSPORTAR = 145,
    PC_IR_A_PUNTO = 146,
    PC_ORDEN = 147,
    PC_VEL_REGENERACION = 149,
    PC_HABITANTES = 220,
    PC_MAX_HABITANTES = 221,
    PC_HUMOS = 222,
};

const TPalabraClave kClaves[] = {
    {PC_TIPO, "*TIPO"},
    {PC_GRUPO_INDIVIDUOS, "*GRUPO_INDIVIDUOS"},
    {PC_EDIFICIO, "*EDIFICIO"},
    {PC_VEL_REGENERACION, "*VEL_REGENERACION"},
    {PC_HABITANTES, "*HABITANTES"},
    {PC_MAX_HABITANTES, "*MAX_HABITANTES"},
    {PC_HUMOS, "*HUMOS"},
};

const TPalabraClave kClavesEdificio[] = {
    {PC_FLAGS, "*FLAGS"},
    {PC_ORIENTACION, "*ORIENTACION"},
    {PC_MOTOR, "*MOTOR"},
    {PC_POSICION, "*POSICION"},
};

const TPalabraClave kClavesGrupo[] = {
    {PC_INDIVIDUO, "*INDIVIDUO"},
    {PC_ORDEN, "*ORDEN"},
};

const TPalabraClave kClavesRuta[] = {
    {PC_TELETRANSPORTAR, "*TELETRANSPORTAR"},
    {PC_IR_A_PUNTO, "*IR_A_PUNTO"},
};

// Shares PC_POSICION with the building table, but here the position is read as three coordinates
// and there as two.
const TPalabraClave kClavesHumos[] = {{PC_POSICION, "*POSICION"}};

const TValorNombre kClases[] = {{PUEBLO_GALO1, "PUEBLO_GALO1"}};

const TValorNombre kFlagsEdificio[] = {{FLAG_DESTRUIBLE, "FLAG_DESTRUIBLE"}};

void LiberarRuta(CRutaIndividuos* ruta) {
    // The route is itself the list, so its orders are released before the list object.
    LiberarLista(*ruta, DestruirDefinicion<TOrdenTropa>);
    DestruirDefinicion(ruta);
}

void LiberarGrupo(TGrupoIndividuos* grupo) {
    // The individuals are plain text copies made by DuplicarTexto, hence Liberar and not
    // DestruirDefinicion.
    LiberarLista(grupo->individuos, Liberar);
    LiberarLista(grupo->rutas, LiberarRuta);
    DestruirDefinicion(grupo);
}

// Appends the item; when the list cannot take it, frees it with its release. Returns 1 then.
template <class T, class F>
int AnyadirOLiberar(CLista<T*>& lista, T* elemento, F liberar) {
    // The item belongs to the list or is gone after this call; on a 1 the caller must not touch it
    // again.
    if (!lista.Anyadir(elemento)) {
        liberar(elemento);
        return 1;
    }
    return 0;
}

// Makes a record, reads it with leer and appends it; a record that fails to read is freed and
// its status returned.
template <class T, class FLeer, class FLiberar>
int LeerYAnyadir(CLista<T*>& lista, FLeer leer, FLiberar liberar) {
    T* elemento = CrearDefinicion<T>();
    if (!elemento) {
        return 1;
    }
    // The record is not in the list yet, so a failed read has to release it here. The release
    // function must therefore cope with a partly filled record, such as a group with only some of
    // its routes.
    const int estado = leer(elemento);
    if (estado != 0) {
        liberar(elemento);
        return estado;
    }
    return AnyadirOLiberar(lista, elemento, liberar);
}

// Appends a zeroed order of the kind. Returns it, or null (nothing appended) when out of memory.
TOrdenTropa* AnyadirOrden(CRutaIndividuos* ruta, int32_t codigo) {
    TOrdenTropa* orden = CrearDefinicion<TOrdenTropa>();
    if (!orden) {
        return nullptr;
    }
    orden->codigo = codigo;
    // On failure the order has already been freed, so null is returned in place of its pointer.
    return AnyadirOLiberar(*ruta, orden, DestruirDefinicion<TOrdenTropa>) == 0 ? orden : nullptr;
}

// Appends an order of the kind to the point, with no target.
TOrdenTropa* AnyadirOrdenAPunto(CRutaIndividuos* ruta, int32_t codigo, const float* punto) {
    TOrdenTropa* orden = AnyadirOrden(ruta, codigo);
    if (orden) {
        orden->x = punto[0];
        orden->z = punto[1];
        // Marks the order as having no target; the zero left by creation would not say so.
        orden->valor = -1;
    }
    return orden;
}

int AnyadirIndividuo(TGrupoIndividuos* grupo, CLectorDatos* lector) {
    char nombre[kLongitudTextoDefinicion];
    LeerTexto(lector, nombre);
    // The list keeps the pointer, so the name needs a copy that outlives this local buffer.
    char* copia = DuplicarTexto(nombre);
    return copia ? AnyadirOLiberar(grupo->individuos, copia, Liberar) : 1;
}

}  // namespace

int LeerEdificioPueblo(CLectorDatos* lector, TEdificioPueblo* edificio) {
    return LeerBloque(lector, kClavesEdificio, [&](int32_t id, CLectorDatos* bloque) {
        switch (id) {
        case PC_FLAGS:
            LeerFlag(bloque, kFlagsEdificio, "Flag de tipo de edificio %s desconocido",
                     &edificio->flags);
            break;
        case PC_ORIENTACION: bloque->LeerFloat(&edificio->orientacion, 0.0f); break;
        case PC_MOTOR: LeerTexto(bloque, edificio->motor); break;
        case PC_POSICION: bloque->LeerVector2(edificio->posicion); break;
        default: break;
        }
        return 0;
    });
}

// Appends orders in the order of the keywords. A *TELETRANSPORTAR followed by an *IR_A_PUNTO gives
// three: OT_COLOCAR, OT_MOVER and ORDEN_PUEBLO_ACCION.
int LeerRutaIndividuos(CLectorDatos* lector, CRutaIndividuos* ruta) {
    return LeerBloque(lector, kClavesRuta, [&](int32_t id, CLectorDatos* bloque) {
        if (id != PC_TELETRANSPORTAR && id != PC_IR_A_PUNTO) {
            return 0;
        }
        // Both keywords begin with the point, so it is read once, before they part ways.
        float punto[2];
        bloque->LeerVector2(punto);
        if (id == PC_TELETRANSPORTAR) {
            return AnyadirOrdenAPunto(ruta, OT_COLOCAR, punto) ? 0 : 1;
        }
        // Walk to the point, then act there: the value and the text go with the second order.
        TOrdenTropa* mover = AnyadirOrdenAPunto(ruta, OT_MOVER, punto);
        // Should this second order fail, the first stays in the route and is released with it.
        TOrdenTropa* accion = mover ? AnyadirOrden(ruta, ORDEN_PUEBLO_ACCION) : nullptr;
        if (!accion) {
            return 1;
        }
        mover->bandera = 1;
        // The reads follow the layout of the entry: point, number, text. Changing their sequence
        // would misread the file.
        bloque->LeerFloat(&accion->extra, 0.0f);
        LeerTexto(bloque, accion->nombre);
        return 0;
    });
}

int LeerGrupoIndividuos(CLectorDatos* lector, TGrupoIndividuos* grupo) {
    return LeerBloque(lector, kClavesGrupo, [&](int32_t id, CLectorDatos* bloque) {
        if (id == PC_INDIVIDUO) {
            return AnyadirIndividuo(grupo, bloque);
        }
        if (id != PC_ORDEN) {
            return 0;
        }
        // Each *ORDEN opens a new route, so a group may have several; its individuals are kept in
        // a separate list.
        return LeerYAnyadir(
            grupo->rutas, [&](CRutaIndividuos* r) { return LeerRutaIndividuos(bloque, r); },
            LiberarRuta);
    });
}

int LeerHumosPueblo(CLectorDatos* lector, TDefPueblo* pueblo) {
    return LeerBloque(lector, kClavesHumos, [&](int32_t id, CLectorDatos* bloque) {
        if (id != PC_POSICION) {
            return 0;
        }
        TPosicionHumo* humo = CrearDefinicion<TPosicionHumo>();
        if (!humo) {
            return 1;
        }
        // Writes three floats starting at x, so the coordinates of TPosicionHumo must stay
        // adjacent and in this order.
        bloque->LeerVector3(&humo->x);
        // Goes straight into the village's list, so positions from repeated *HUMOS blocks add up.
        return AnyadirOLiberar(pueblo->humos, humo, DestruirDefinicion<TPosicionHumo>);
    });
}

// Linear search that ignores case. With duplicates the first one listed wins; null when none
// matches.
TEdificioPueblo* TDefPueblo::BuscarEdificio(const char* motor) {
    for (CIteradorLista<TEdificioPueblo*> it(&edificios); !it.Terminado(); it.Siguiente()) {
        if (CompararSinMayusculas(it.DarElemento()->motor, motor) == 0) {
            return it.DarElemento();
        }
    }
    return nullptr;
}

// Releases the contents of the three lists but not the village object, which LiberarDefPueblo
// destroys afterwards.
void TDefPueblo::Liberar() {
    LiberarLista(edificios, DestruirDefinicion<TEdificioPueblo>);
    LiberarLista(grupos, LiberarGrupo);
    LiberarLista(humos, DestruirDefinicion<TPosicionHumo>);
}

int LeerDefPueblo(CLectorDatos* lector) {
    TDefPueblo* pueblo = CrearDefinicion<TDefPueblo>();
    if (!pueblo) {
        return 1;
    }
    int estado = LeerBloque(lector, kClaves, [&](int32_t id, CLectorDatos* bloque) {
        switch (id) {
        case PC_TIPO:
            LeerTexto(bloque, pueblo->tipo);
            // The text is kept beside the class derived from it, as the failure warning below
            // prints it.
            pueblo->clase = BuscarValorPorNombre(pueblo->tipo, kClases, std::size(kClases),
                                                 nullptr);
            return 0;
        case PC_GRUPO_INDIVIDUOS:
            return LeerYAnyadir(
                pueblo->grupos,
                [&](TGrupoIndividuos* g) { return LeerGrupoIndividuos(bloque, g); },
                LiberarGrupo);
        case PC_EDIFICIO:
            return LeerYAnyadir(
                pueblo->edificios,
                [&](TEdificioPueblo* e) { return LeerEdificioPueblo(bloque, e); },
                DestruirDefinicion<TEdificioPueblo>);
        case PC_VEL_REGENERACION: bloque->LeerEntero(&pueblo->velRegeneracion, 0); return 0;
        case PC_HABITANTES: bloque->LeerEntero(&pueblo->habitantes, 0); return 0;
        case PC_MAX_HABITANTES: bloque->LeerEntero(&pueblo->maxHabitantes, 0); return 0;
        case PC_HUMOS: return LeerHumosPueblo(bloque, pueblo);
        default: return 0;
        }
    });
    // Listed only once the whole block has been read, so the registry never holds a half-read
    // village.
    if (estado == 0 && !DarListaDefPueblos()->Anyadir(pueblo)) {
        estado = 1;
    }
    if (estado != 0) {
        // The warning has to come before the release, since tipo is stored inside the village.
        // Whatever the failure status was, the caller gets 1.
        AvisarDefinicion("Error en la carga de pueblo %s", pueblo->tipo);
        LiberarDefPueblo(pueblo);
        return 1;
    }
    return 0;
}

void LiberarDefPueblo(TDefPueblo* pueblo) {
    if (pueblo) {
        pueblo->Liberar();
        DestruirDefinicion(pueblo);
    }
}
