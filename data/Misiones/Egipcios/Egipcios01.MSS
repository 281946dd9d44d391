// Las puertas de Menfis: los datos que muestra el menú de campaña.
{
	*NOMBRE_MISION LTEXT_MISION_EGIPCIOS_01
	*DESCRIPCION LTEXT_DESC_MISION_EGIPCIOS_01
	*ESCENARIO
	{
		*MINIMAPA "Mapas\Egipcios01\Egipcios01_minimapa.tga"
	}
}
