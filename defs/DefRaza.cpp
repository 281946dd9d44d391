#include "defs/DefRaza.h"

#include <iterator>

#include "base/Texto.h"
#include "defs/DefEstructura.h"
#include "defs/Definiciones.h"

namespace {

enum : int32_t {
    PC_GENERA = 27,
    PC_GUARNICION = 39,
    PC_CONSTRUYE = 40,
    PC_NOMBRE_RAZA = 44,
    PC_PACK = 46,
    PC_NIVELES_CENTURION = 47,
    PC_MAX_UNIDADES = 58,
    PC_UNIDAD_DEGRADACION = 65,
    PC_UNIDAD_CENTURION = 66,
    PC_TIENDA = 70,
    PC_EXPERIENCIA = 103,
    PC_MAX_TROPAS = 106,
    PC_MAX_EXPLORADORES = 108,
    PC_MAX_MEDICOS = 109,
    PC_FLAG = 114,
    PC_NOMBRE_TRADUCIBLE = 126,
    PC_TROPA = 138,
    PC_HABILIDAD = 157,
    PC_CAMBIO_PUNTOS_EXPERIENCIA = 266,
    PC_INCREMENTO_MANA_CENTURION = 267,
    PC_INCREMENTO_VIDA_CENTURION = 268,
    PC_NIVEL = 272,
};

const TPalabraClave kClaves[] = {
    {PC_NOMBRE_RAZA, "*NOMBRE_RAZA"},
    {PC_NOMBRE_TRADUCIBLE, "*NOMBRE_TRADUCIBLE"},
    {PC_GUARNICION, "*GUARNICION"},
    {PC_TIENDA, "*TIENDA"},
    {PC_CONSTRUYE, "*CONSTRUYE"},
    {PC_GENERA, "*GENERA"},
    {PC_NIVELES_CENTURION, "*NIVELES_CENTURION"},
    {PC_UNIDAD_DEGRADACION, "*UNIDAD_DEGRADACION"},
    {PC_UNIDAD_CENTURION, "*UNIDAD_CENTURION"},
    {PC_MAX_TROPAS, "*MAX_TROPAS"},
    {PC_MAX_UNIDADES, "*MAX_UNIDADES"},
    {PC_MAX_EXPLORADORES, "*MAX_EXPLORADORES"},
    {PC_MAX_MEDICOS, "*MAX_MEDICOS"},
    {PC_CAMBIO_PUNTOS_EXPERIENCIA, "*CAMBIO_PUNTOS_EXPERIENCIA"},
    {PC_INCREMENTO_MANA_CENTURION, "*INCREMENTO_MANA_CENTURION"},
    {PC_INCREMENTO_VIDA_CENTURION, "*INCREMENTO_VIDA_CENTURION"},
    {PC_PACK, "*PACK"},
    {PC_FLAG, "*FLAG"},
};

const TPalabraClave kClavesNiveles[] = {{PC_NIVEL, "*NIVEL"}};

const TPalabraClave kClavesNivel[] = {
    {PC_EXPERIENCIA, "*EXPERIENCIA"},
    {PC_HABILIDAD, "*HABILIDAD"},
};

const TPalabraClave kClavesPack[] = {{PC_TROPA, "*TROPA"}};

const TValorNombre kFlags[] = {
    {FLAG_SONIDO_ROMANO, "FLAG_SONIDO_ROMANO"},
    {FLAG_SONIDO_BARBARO, "FLAG_SONIDO_BARBARO"},
    {FLAG_SONIDO_EGIPCIO, "FLAG_SONIDO_EGIPCIO"},
};

void LiberarPack(CPack* pack) {
    LiberarVector(*pack, DestruirDefinicion<TEntradaPack>);
    DestruirDefinicion(pack);
}

// Appends a heap copy of the line's text. Returns 1 when out of memory.
int AnyadirTexto(CVectorDinamico<char*>* textos, CLectorDatos* lector) {
    char texto[kLongitudTextoDefinicion];
    LeerTexto(lector, texto);
    char* copia = DuplicarTexto(texto);
    if (!copia || textos->Insertar(copia, -1) != 0) {
        Liberar(copia);
        return 1;
    }
    return 0;
}

// The unit named on the line; null when no unit has that type.
TDefUnidad* LeerUnidad(CLectorDatos* lector) {
    char tipo[kLongitudTextoDefinicion];
    LeerTexto(lector, tipo);
    return BuscarDefUnidad(tipo);
}

int LeerNivelCenturion(TNivelCenturion* nivel, CLectorDatos* lector) {
    return LeerBloque(lector, kClavesNivel, [&](int32_t id, CLectorDatos* bloque) {
        if (id == PC_EXPERIENCIA) {
            bloque->LeerEntero(&nivel->experiencia, 0);
        } else if (id == PC_HABILIDAD) {
            LeerTexto(bloque, nivel->habilidad);
        }
        return 0;
    });
}

}  // namespace

int LeerNivelesCenturion(CVectorDinamico<TNivelCenturion*>* niveles, CLectorDatos* lector) {
    LiberarVector(*niveles, DestruirDefinicion<TNivelCenturion>);
    if (niveles->Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0) {
        return 1;
    }
    return LeerBloque(lector, kClavesNiveles, [&](int32_t id, CLectorDatos* bloque) {
        if (id != PC_NIVEL) {
            return 0;
        }
        TNivelCenturion* nivel = CrearDefinicion<TNivelCenturion>();
        if (!nivel) {
            return 1;
        }
        const int estado = LeerNivelCenturion(nivel, bloque);
        if (estado != 0 || niveles->Insertar(nivel, -1) != 0) {
            DestruirDefinicion(nivel);
            return estado != 0 ? estado : 1;
        }
        return 0;
    });
}

int LeerPack(CPack* pack, CLectorDatos* lector) {
    LiberarVector(*pack, DestruirDefinicion<TEntradaPack>);
    if (pack->Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0) {
        return 1;
    }
    return LeerBloque(lector, kClavesPack, [&](int32_t id, CLectorDatos* bloque) {
        if (id != PC_TROPA) {
            return 0;
        }
        TEntradaPack* entrada = CrearDefinicion<TEntradaPack>();
        if (!entrada) {
            return 1;
        }
        LeerTexto(bloque, entrada->tropa);
        bloque->LeerEntero(&entrada->cantidad, 0);
        if (pack->Insertar(entrada, -1) != 0) {
            DestruirDefinicion(entrada);
            return 1;
        }
        return 0;
    });
}

int TDefRaza::AnyadirPack(CLectorDatos* lector) {
    return LeerEnVector(packs, [&](CPack* pack) { return LeerPack(pack, lector); }, LiberarPack);
}

int TDefRaza::LeerClave(int32_t id, CLectorDatos* lector) {
    TDefUnidad* unidad;
    switch (id) {
    case PC_NOMBRE_RAZA: LeerTexto(lector, nombre); break;
    case PC_NOMBRE_TRADUCIBLE: LeerTexto(lector, nombreTraducible); break;
    case PC_GUARNICION: LeerTexto(lector, guarnicion); break;
    case PC_TIENDA: return AnyadirTexto(&tienda, lector);
    case PC_CONSTRUYE: return AnyadirTexto(&construye, lector);
    case PC_GENERA:
        // Units are read before races; a unit unknown here is dropped without a word (the menus
        // read the races without the units).
        unidad = LeerUnidad(lector);
        return unidad ? genera.Insertar(unidad, -1) : 0;
    case PC_NIVELES_CENTURION:
        // A level that fails only ends the list of levels.
        static_cast<void>(LeerNivelesCenturion(&nivelesCenturion, lector));
        break;
    case PC_UNIDAD_DEGRADACION:
        unidad = LeerUnidad(lector);
        unidadDegradacion = unidad ? unidad : unidadDegradacion;
        break;
    case PC_UNIDAD_CENTURION:
        unidad = LeerUnidad(lector);
        unidadCenturion = unidad ? unidad : unidadCenturion;
        break;
    case PC_MAX_TROPAS: lector->LeerEntero(&maxTropas, 0); break;
    case PC_MAX_UNIDADES: lector->LeerEntero(&maxUnidades, 0); break;
    case PC_MAX_EXPLORADORES: lector->LeerEntero(&maxExploradores, 0); break;
    case PC_MAX_MEDICOS: lector->LeerEntero(&maxMedicos, 0); break;
    case PC_CAMBIO_PUNTOS_EXPERIENCIA: lector->LeerEntero(&cambioPuntosExperiencia, 0); break;
    case PC_INCREMENTO_MANA_CENTURION: lector->LeerEntero(&incrementoManaCenturion, 0); break;
    case PC_INCREMENTO_VIDA_CENTURION: lector->LeerEntero(&incrementoVidaCenturion, 0); break;
    case PC_PACK: return AnyadirPack(lector);
    case PC_FLAG: LeerFlag(lector, kFlags, "Tipo de flag de raza %s no reconocido", &flags); break;
    default: break;
    }
    return 0;
}

int TDefRaza::Leer(CLectorDatos* lector) {
    if ((tienda.Init(kPasoVectorDinamico, kPasoVectorDinamico) |
         construye.Init(kPasoVectorDinamico, kPasoVectorDinamico) |
         genera.Init(kPasoVectorDinamico, kPasoVectorDinamico) |
         nivelesCenturion.Init(kPasoVectorDinamico, kPasoVectorDinamico) |
         packs.Init(kPasoVectorDinamico, kPasoVectorDinamico)) != 0) {
        return 1;
    }
    return LeerBloque(lector, kClaves,
                      [&](int32_t id, CLectorDatos* bloque) { return LeerClave(id, bloque); });
}

bool TDefRaza::PuedeConstruir(const TDefEstructura* estructura) const {
    for (int i = 0; i < construye.DarNumElementos(); i++) {
        if (CompararSinMayusculas(construye[i], estructura->nombre) == 0) {
            return true;
        }
    }
    return false;
}

void TDefRaza::Liberar() {
    LiberarVector(packs, LiberarPack);
    LiberarVector(tienda, ::Liberar);
    LiberarVector(construye, ::Liberar);
    LiberarVector(nivelesCenturion, DestruirDefinicion<TNivelCenturion>);
    genera.End();
}

int LeerDefRaza(CLectorDatos* lector) {
    return LeerDefinicionEnLista(lector, DarListaDefRazas(), LiberarDefRaza);
}

void LiberarDefRaza(TDefRaza* raza) {
    if (raza) {
        raza->Liberar();
        DestruirDefinicion(raza);
    }
}
