#pragma once
// The fixed names of unit base types, familiar types, abilities and structure kinds. Definitions
// keep the table's own pointer for such a name, so two names are the same exactly when their
// pointers are; an index into the table is the name's stable number for hashing and saving.

#include <string_view>

// Names in the table.
constexpr int kNumNombresInternos = 97;

// Longest name and its terminator.
constexpr int kLongitudNombreInterno = 32;

// Each name has storage of its own, so the two ESCALA entries are distinct strings; lookups
// always find the first one, the second keeps every later name in its place. Inline, so the
// program holds one table and code can name an entry while compiling (NombreInterno).
inline constexpr char kNombresInternos[kNumNombresInternos][kLongitudNombreInterno] = {
    "INFANTERIA_LIGERA", "INFANTERIA_PESADA", "ARQUERO", "PIQUERO", "CABALLERIA_PESADA",
    "CATAPULTA", "ARIETE", "TORRE_ASALTO", "BALLESTA_MOVIL", "ESCALA", "CENTURION",
    "CENTURION_A_PIE", "MEDICO", "CIERVO", "CIERVO_MIEDOSO", "PAJARO", "ALDEANO", "LOBO",
    "GLADIADOR", "HONDERO", "EXPLORADOR", "EXPLORADOR_HALCON", "EXPLORADOR_LOBO", "LOBO_SCOUT",
    "HALCON", "MENSAJERO", "CABALLERIA_PARTHA", "CABALLERIA_GERMANA", "CABALLERIA_ARQUERA",
    "ARDILLA", "CARRO", "CUADRIGA", "PECES", "CAZADOR", "PRADERA", "GALO_ESPADON", "PIQUERO_ELITE",
    "PUEBLO", "PUENTE", "PUERTA", "TEJADO", "GUARNICION", "ANDAMIO", "TORRE_DEFENSA", "ESCALA",
    "BARRACON", "ATACABLE", "PILUM", "RED", "FRANCISCAS", "FRENESI", "FISICO", "CONSTRUCCION",
    "BOLEADORAS", "REZAR", "REZAR_PROJIMO", "REZAR_ROBAR", "CEGAR_TROPA", "CEGAR_ZONA",
    "CRIATURAS_BOSQUE", "ALMAS", "DISPARO_RAPIDO", "DISPARO_FUEGO", "DISPARO_METRALLA",
    "DISPARO_PARTHO", "ESPEJISMO_MANEJABLE", "SOLTAR_FAMILIAR_LOBO", "SOLTAR_FAMILIAR_HALCON",
    "CARGA_EMPALADORA", "MEJORIA_CENTURION_NIVEL_0", "MEJORIA_CENTURION_NIVEL_1",
    "MEJORIA_CENTURION_NIVEL_2", "MEJORIA_CENTURION_NIVEL_3", "MEJORIA_CENTURION_NIVEL_4",
    "MEJORIA_JEFE_GALO_NIVEL_0", "MEJORIA_JEFE_GALO_NIVEL_1", "MEJORIA_JEFE_GALO_NIVEL_2",
    "MEJORIA_JEFE_GALO_NIVEL_3", "MEJORIA_JEFE_GALO_NIVEL_4", "MEJORIA_GENERAL_EGIPCIO_NIVEL_0",
    "MEJORIA_GENERAL_EGIPCIO_NIVEL_1", "MEJORIA_GENERAL_EGIPCIO_NIVEL_2",
    "MEJORIA_GENERAL_EGIPCIO_NIVEL_3", "MEJORIA_GENERAL_EGIPCIO_NIVEL_4", "ATAQUE_SORPRESA",
    "VENENO", "CURACION_RAPIDA", "RANGO_REGENERACION", "MEJORIA_EXPERIENCIA_NIVEL_1",
    "MEJORIA_EXPERIENCIA_NIVEL_2", "MEJORIA_EXPERIENCIA_NIVEL_3", "DEFENSA_INFERIORIDAD",
    "ATAQUE_CABEZA", "AURA_MANA", "KIT_CURACION_EXTRA", "ACELERAR_RECUPERACION_MANA",
    "HUMO_IMPACTO",
};

// The table's pointer for a name the code spells out, found while compiling: code that tests for
// one fixed name every step compares pointers and looks nothing up. The first entry spelt
// exactly so; a name that is not in the table does not build.
consteval const char* NombreInterno(std::string_view nombre) {
    for (const auto& entrada : kNombresInternos) {
        if (std::string_view(entrada) == nombre) {
            return entrada;
        }
    }
    throw "not one of the fixed names";
}

// The table's own copy of the first entry equal to the name without regard to case; null when
// the name is not one of the fixed names (or is null).
const char* InternarNombre(const char* nombre);

// The place in the table of a pointer that InternarNombre returned; -1 for any other pointer.
int DarIndiceNombreInterno(const char* interno);

// The entry at a place of the table; null outside 0..kNumNombresInternos-1.
const char* DarNombreInterno(int indice);
