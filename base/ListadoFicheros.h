#pragma once
// Listings of files on disk and inside the open archives, file operations, rotating numbered
// series and path helpers. Relative names are taken under the data root; a relative name that
// climbs out of it is refused. Listings are lists of names allocated with Reservar: release them
// with LiberarListaFicheros. Path helpers take "\" and "/" alike as separators.
#include <cstddef>
#include <ctime>

#include "base/Lista.h"

using CListaFicheros = CLista<char*>;

// Empties the list (without freeing what it held) and fills it with the names matching the
// pattern ("Perfiles\*.usr"): first the entries on disk (files and folders), then, for a pattern
// under the data root, the matching entries of every archive in order. Each name is the pattern's
// folder part as written followed by the entry's name; an absolute folder under the data root
// loses the root, so those names come back relative to it. A file on disk and in an archive is
// listed twice. 0; 1 when the pattern is refused (the list is then empty).
[[nodiscard]] int BuscarFicheros(const char* patron, CListaFicheros& lista);
// Frees every name and every node of a listing.
void LiberarListaFicheros(CListaFicheros& lista);
// Empties the list and fills it with the full paths of the folders inside a folder (relative
// folders under the data root; empty or null: the data root itself), ".." included.
void ListarDirectorios(const char* directorio, CListaFicheros& lista);
// Entries on disk matching directorio followed by patron, a relative name under the data root;
// 0 for a name that climbs out of the root.
int ContarFicheros(const char* patron, const char* directorio);
bool EsDirectorio(const char* ruta);
// The last write time; false when the file cannot be examined.
bool DarFechaModificacion(const char* ruta, time_t* fecha);
// Orders a listing by modification time, newest first (oldest first with the flag); equal times
// keep their order. Names whose time cannot be read, except the first, are dropped and freed.
void OrdenarPorFecha(CListaFicheros& lista, bool masAntiguoPrimero);
// Copies a file (read from disk or an archive) into a new plain file. With soloSiFalta, false
// when the target already exists on disk. True on success.
[[nodiscard]] bool CopiarFichero(const char* origen, const char* destino, bool soloSiFalta);
// True when either file cannot be opened, their sizes differ or a byte differs.
bool FicherosDistintos(const char* a, const char* b);
// Creates a folder (and its missing parents) under the data root. 0 on success.
[[nodiscard]] int CrearDirectorio(const char* nombre);
// Deletes a plain file (relative names under the data root). 0 on success.
[[nodiscard]] int BorrarFichero(const char* nombre);

// The number after the stem in the most recently written member of a series "Capturas\Foto.tga"
// (members "Capturas\Foto<n>.tga"); -1 when there is none.
int DarNumeroMasReciente(const char* ruta);
// The series' next member name: the number after the most recent one, 0 after 9 or when there is
// none, inserted before the file name's extension. Cut to tamano - 1 characters.
void SiguienteNombreNumerado(const char* ruta, char* salida, size_t tamano);
void NombreSiguiente(const char* ruta, char* salida, size_t tamano);

// Copies the part after the last separator and returns its length + 1; copies the whole path and
// returns 0 when there is none. Cut to tamano - 1 characters.
int DarNombreSinRuta(const char* ruta, char* salida, size_t tamano);
// The part after the last separator that is followed by at least one character ("a\b\" gives
// "b\").
const char* DarNombreFichero(const char* ruta);
// The path up to and including its last separator; empty when there is none.
void DarRuta(const char* ruta, char* salida, size_t tamano);
// The text after the last dot of the file-name part; empty when there is none.
void DarExtensionFichero(const char* ruta, char* salida, size_t tamano);
// An absolute path unchanged, else the data root, "\" and the path; cut to tamano - 1.
void CompletarRuta(char* salida, size_t tamano, const char* ruta);
// An absolute path as a path relative to the data root: "..\" for each level of the root that
// has to be left, then the rest. False (the path copied unchanged) when it shares no folder with
// the root.
bool RutaRelativa(char* salida, size_t tamano, const char* ruta);
// Room for FormatearFecha's text.
constexpr int kTamFechaTexto = 26;
// "Sat Dec 12 13:44:00 2026" and a line feed, in local time.
void FormatearFecha(time_t fecha, char* salida);
