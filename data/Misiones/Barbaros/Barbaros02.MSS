// La rebelión de Boudica: los datos que muestra el menú de campaña.
{
	*NOMBRE_MISION LTEXT_MISION_BARBAROS_02
	*DESCRIPCION LTEXT_DESC_MISION_BARBAROS_02
	*ESCENARIO
	{
		*MINIMAPA "Mapas\Barbaros02\Barbaros02_minimapa.tga"
	}
}
